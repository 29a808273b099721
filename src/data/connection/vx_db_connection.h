// VXDBConnection: addresses one named connection of the data-access library (a data store,
// "Default" in this program), changes its settings, closes it and opens it again. Every
// operation records its outcome in ErrCode instead of raising.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx::data {

// The most characters a connection setting holds: the library's settings are read back through
// buffers of 255 characters.
inline constexpr std::size_t kConnectionSettingLength = 255;

class VXDBConnection {
public:
    // Outcomes.
    static constexpr std::int16_t kNoError = 0;
    static constexpr std::int16_t kUnknownError = 1;
    static constexpr std::int16_t kNotAttached = 2;
    static constexpr std::int16_t kCallFailed = 3;
    static constexpr std::int16_t kBadDatastoreName = 4;

    // A detached object; ErrCode 2.
    VXDBConnection() = default;

    // Attaches the library connection `name` (code 0), or detaches the object when the library
    // does not know the name (code 4).
    void AttachDataStore(const std::string& name);

    // Opens the connection again with its current settings, or closes it: 0 done, 3 the library
    // failed (its failure is recorded on the connection), 2 not attached. Answers ErrCode.
    std::int16_t Connect();
    std::int16_t Disconnect();

    // Settings of the attached connection, used at its next opening: code 0, 3 when the library
    // refuses, 2 when not attached (nothing is set).
    void setUserName(const std::string& value);
    void setUserPassword(const std::string& value);
    void setOdbcDatasourceName(const std::string& value);
    void setOdbcFileDatasourceName(const std::string& value);
    void setOdbcDriverName(const std::string& value);
    void setConnectionData(const std::string& value);
    void setShowPrompt(std::int16_t value);

    // The same settings read back; ErrCode is the library's result. Not attached: "" (0 for
    // ShowPrompt) and code 2.
    std::string UserName();
    std::string UserPassword();
    std::string OdbcDatasourceName();
    std::string OdbcFileDatasourceName();
    std::string OdbcDriverName();
    std::string ConnectionData();
    std::int32_t ShowPrompt();

    // The attached name with code 0; "" and code 2 when not attached.
    std::string DataStoreName();

    // The outcome of the last operation and its description.
    std::int16_t ErrCode() const { return m_errCode; }
    std::string ErrDescription() const;

    // Kept for the callers of other connection methods: setting does nothing, getting gives 0
    // or "".
    void setConnectionMethod(std::int16_t /*value*/) {}
    std::int16_t ConnectionMethod() const { return 0; }
    void setJdbcDriverName(const std::string& /*value*/) {}
    std::string JdbcDriverName() const { return {}; }
    void setCustomJdbcURL(const std::string& /*value*/) {}
    std::string CustomJdbcURL() const { return {}; }
    void setUseCustomJdbcURL(std::int16_t /*value*/) {}
    std::int16_t UseCustomJdbcURL() const { return 0; }

private:
    using Setter = std::int16_t (*)(const std::string&, const std::string&);
    using Getter = std::int16_t (*)(const std::string&, std::string&);

    void set(Setter setter, const std::string& value);
    std::string get(Getter getter);
    std::int16_t reopen(std::int16_t (*call)(std::int16_t));

    std::string m_dataStoreName;
    std::int16_t m_connectionId = -1;
    bool m_attached = false;
    std::int16_t m_errCode = kNotAttached;
};

// The connection object of the data store `name` (module VXDBConn_MOD): the default connection
// is opened with its built-in settings first when it is not open yet (DbEnsureConnection),
// then a new object is attached to `name`.
VXDBConnection connectionForDataStore(const std::string& name);

}  // namespace vx::data
