// Connection objects over the data-access library's named connections.
#include "data/connection/vx_db_connection.h"

#include "data/statements/db_layer.h"
#include "platform/dblib/vx_db.h"

namespace vx::data {

namespace db = platform::dblib;

namespace {

// What the library's get calls give: the text up to its first NUL, as a C buffer holds it.
std::string upToNul(const std::string& text) {
    // With no NUL, find gives npos and substr(0, npos) keeps the whole text.
    return text.substr(0, text.find('\0'));
}

}  // namespace

void VXDBConnection::AttachDataStore(const std::string& name) {
    std::int16_t id = -1;
    // Only 0 from the library means the name is known; any other result detaches the object fully,
    // so a failed attach also undoes an earlier successful one.
    if (db::VX_DB_GetConnId(name, id) == 0) {
        m_dataStoreName = name;
        m_connectionId = id;
        m_attached = true;
        m_errCode = kNoError;
        return;
    }
    m_dataStoreName.clear();
    m_connectionId = -1;
    m_attached = false;
    m_errCode = kBadDatastoreName;
}

// Shared by Connect and Disconnect: the connection is addressed by the id taken at attach time,
// and any nonzero library result becomes kCallFailed, so the library's own code is not kept.
std::int16_t VXDBConnection::reopen(std::int16_t (*call)(std::int16_t)) {
    if (!m_attached) {
        m_errCode = kNotAttached;
    } else {
        m_errCode = call(m_connectionId) == 0 ? kNoError : kCallFailed;
    }
    return m_errCode;
}

std::int16_t VXDBConnection::Connect() {
    return reopen(db::VX_DB_OpenConnection);
}

std::int16_t VXDBConnection::Disconnect() {
    return reopen(db::VX_DB_CloseConnection);
}

void VXDBConnection::set(Setter setter, const std::string& value) {
    if (!m_attached) {
        m_errCode = kNotAttached;
        return;
    }
    // Setters address the connection by its name, not by the id reopen uses.
    m_errCode = setter(m_dataStoreName, value) == 0 ? kNoError : kCallFailed;
}

std::string VXDBConnection::get(Getter getter) {
    if (!m_attached) {
        m_errCode = kNotAttached;
        return {};
    }
    std::string value;
    // Unlike the setters, ErrCode keeps the library's result as it is, so a code ErrDescription
    // does not list reads "Unknown Error".
    m_errCode = getter(m_dataStoreName, value);
    return upToNul(value);
}

void VXDBConnection::setUserName(const std::string& value) {
    set(db::VX_DB_ConnSetUserId, value);
}
void VXDBConnection::setUserPassword(const std::string& value) {
    set(db::VX_DB_ConnSetPassword, value);
}
void VXDBConnection::setOdbcDatasourceName(const std::string& value) {
    set(db::VX_DB_ConnSetDSName, value);
}
void VXDBConnection::setOdbcFileDatasourceName(const std::string& value) {
    set(db::VX_DB_ConnSetFileDSName, value);
}
void VXDBConnection::setOdbcDriverName(const std::string& value) {
    set(db::VX_DB_ConnSetDriverName, value);
}
void VXDBConnection::setConnectionData(const std::string& value) {
    set(db::VX_DB_ConnSetConnData, value);
}

// The prompt setting is a number, so it cannot go through the text Setter and has its own body.
void VXDBConnection::setShowPrompt(std::int16_t value) {
    if (!m_attached) {
        m_errCode = kNotAttached;
        return;
    }
    m_errCode = db::VX_DB_ConnSetPrompt(m_dataStoreName, value) == 0 ? kNoError : kCallFailed;
}

std::string VXDBConnection::UserName() {
    return get(db::VX_DB_ConnGetUserId);
}
std::string VXDBConnection::UserPassword() {
    return get(db::VX_DB_ConnGetPassword);
}
std::string VXDBConnection::OdbcDatasourceName() {
    return get(db::VX_DB_ConnGetDSName);
}
std::string VXDBConnection::OdbcFileDatasourceName() {
    return get(db::VX_DB_ConnGetFileDSName);
}
std::string VXDBConnection::OdbcDriverName() {
    return get(db::VX_DB_ConnGetDriverName);
}
std::string VXDBConnection::ConnectionData() {
    return get(db::VX_DB_ConnGetConnData);
}

std::int32_t VXDBConnection::ShowPrompt() {
    if (!m_attached) {
        m_errCode = kNotAttached;
        return 0;
    }
    std::int32_t value = 0;
    m_errCode = db::VX_DB_ConnGetPrompt(m_dataStoreName, value);
    return value;
}

std::string VXDBConnection::DataStoreName() {
    // Reading the name also sets ErrCode, so on an attached object it clears an earlier error.
    m_errCode = m_attached ? kNoError : kNotAttached;
    return m_attached ? m_dataStoreName : std::string();
}

std::string VXDBConnection::ErrDescription() const {
    switch (m_errCode) {
        case kNoError:
            return "No Error";
        case kNotAttached:
            return "No data store is attached";
        case kCallFailed:
            return "Internal Error: Function call failed";
        case kBadDatastoreName:
            return "Bad Datastore Name";
        // kUnknownError (1) falls here too, with the same text as any unlisted code.
        default:
            return "Unknown Error";
    }
}

VXDBConnection connectionForDataStore(const std::string& name) {
    DbEnsureConnection();
    VXDBConnection connection;
    // The answer's ErrCode tells whether the name was found: 0, or 4 with a detached object.
    connection.AttachDataStore(name);
    return connection;
}

}  // namespace vx::data
