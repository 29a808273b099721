// RecDBconn_DBconnItem: the connection-configuration record, twelve fields kept in the XML
// form of the configuration file (element "DBconn.DBconnItem" in the namespace
// "txawk603_P6X", one child element per field).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/xml/vx_xml_reader.h"
#include "platform/xml/vx_xml_writer.h"

namespace vx::data {

// The record's element name and namespace.
inline constexpr const char* kDBconnItemElement = "DBconn.DBconnItem";
inline constexpr const char* kDBconnItemNamespace = "txawk603_P6X";

class RecDBconn_DBconnItem {
public:
    // A record with every text "" and every number 0.
    RecDBconn_DBconnItem();

    // Every text "" and every number 0.
    void initialize();

    // A new record with the same twelve values.
    RecDBconn_DBconnItem Clone() const;

    // Reads the record from a reader standing on the record's element, up to that element's
    // end. Answers the last read's result (positive: success), or minus the count of nodes
    // read when a node is not one of the twelve fields in the record's namespace (or none);
    // that ends the reading, and the reading error text gets "Error reading " + the element
    // name + CR LF. Fields read before keep their values, the others their earlier ones.
    std::int16_t readxml(platform::xml::VXXMLReader& reader);

    // Reads the record from a text holding its XML form; the result is that of readxml (not
    // positive for a text that is not XML).
    std::int16_t fromxml(std::string_view text);

    // The record's XML form: one element per line, values without trailing blanks; "" when a
    // value holds characters XML cannot carry.
    std::string toxml() const;

    // Writes the record as element `name` (blank: "DBconn.DBconnItem") with the default
    // namespace `nameSpace` (blank: "txawk603_P6X").
    void writexml(platform::xml::VXXMLWriter& writer, std::string_view name,
                  std::string_view nameSpace) const;

    // The reading error text shared by all records, and its clearing.
    static const std::string& readErrorText();
    static void clearReadErrorText();

    // ---- Fields: getter, setter, emptying setter
    const std::string& getvxTv_RecDBconn_DBconnItem_Alias() const;
    void setvxTv_RecDBconn_DBconnItem_Alias(std::string_view value);
    void setvxTv_RecDBconn_DBconnItem_Alias_SetNull();

    std::int16_t getvxTv_RecDBconn_DBconnItem_Numconfig() const;
    void setvxTv_RecDBconn_DBconnItem_Numconfig(std::int16_t value);
    void setvxTv_RecDBconn_DBconnItem_Numconfig_SetNull();

    // Database kind: 2 SQL Server, 3 PostgreSQL, other: the record's settings as they stand.
    std::int16_t getvxTv_RecDBconn_DBconnItem_Dbtipo() const;
    void setvxTv_RecDBconn_DBconnItem_Dbtipo(std::int16_t value);
    void setvxTv_RecDBconn_DBconnItem_Dbtipo_SetNull();

    // Name of the library connection to configure.
    const std::string& getvxTv_RecDBconn_DBconnItem_Getdatastore() const;
    void setvxTv_RecDBconn_DBconnItem_Getdatastore(std::string_view value);
    void setvxTv_RecDBconn_DBconnItem_Getdatastore_SetNull();

    // Data source name.
    const std::string& getvxTv_RecDBconn_DBconnItem_Odbcdatasourcename() const;
    void setvxTv_RecDBconn_DBconnItem_Odbcdatasourcename(std::string_view value);
    void setvxTv_RecDBconn_DBconnItem_Odbcdatasourcename_SetNull();

    // User; blank keeps the built-in default connection.
    const std::string& getvxTv_RecDBconn_DBconnItem_Username() const;
    void setvxTv_RecDBconn_DBconnItem_Username(std::string_view value);
    void setvxTv_RecDBconn_DBconnItem_Username_SetNull();

    // The password, enciphered with the key of DBkey.
    const std::string& getvxTv_RecDBconn_DBconnItem_Userpassword() const;
    void setvxTv_RecDBconn_DBconnItem_Userpassword(std::string_view value);
    void setvxTv_RecDBconn_DBconnItem_Userpassword_SetNull();

    // Kinds 2 and 3: the database name; otherwise the library's connection data.
    const std::string& getvxTv_RecDBconn_DBconnItem_Connectiondata() const;
    void setvxTv_RecDBconn_DBconnItem_Connectiondata(std::string_view value);
    void setvxTv_RecDBconn_DBconnItem_Connectiondata_SetNull();

    // Kinds 2 and 3: the server's address.
    const std::string& getvxTv_RecDBconn_DBconnItem_Odbcdriver() const;
    void setvxTv_RecDBconn_DBconnItem_Odbcdriver(std::string_view value);
    void setvxTv_RecDBconn_DBconnItem_Odbcdriver_SetNull();

    // The library's prompt setting.
    std::int16_t getvxTv_RecDBconn_DBconnItem_Showprompt() const;
    void setvxTv_RecDBconn_DBconnItem_Showprompt(std::int16_t value);
    void setvxTv_RecDBconn_DBconnItem_Showprompt_SetNull();

    // Two characters, then the 32-character key that deciphers the password.
    const std::string& getvxTv_RecDBconn_DBconnItem_Dbkey() const;
    void setvxTv_RecDBconn_DBconnItem_Dbkey(std::string_view value);
    void setvxTv_RecDBconn_DBconnItem_Dbkey_SetNull();

    const std::string& getvxTv_RecDBconn_DBconnItem_Parm90() const;
    void setvxTv_RecDBconn_DBconnItem_Parm90(std::string_view value);
    void setvxTv_RecDBconn_DBconnItem_Parm90_SetNull();

private:
    // The fields in the order of their elements.
    struct Field;
    static std::span<const Field> fields();

    std::string vxTv_RecDBconn_DBconnItem_Alias;
    std::int16_t vxTv_RecDBconn_DBconnItem_Numconfig = 0;
    std::int16_t vxTv_RecDBconn_DBconnItem_Dbtipo = 0;
    std::string vxTv_RecDBconn_DBconnItem_Getdatastore;
    std::string vxTv_RecDBconn_DBconnItem_Odbcdatasourcename;
    std::string vxTv_RecDBconn_DBconnItem_Username;
    std::string vxTv_RecDBconn_DBconnItem_Userpassword;
    std::string vxTv_RecDBconn_DBconnItem_Connectiondata;
    std::string vxTv_RecDBconn_DBconnItem_Odbcdriver;
    std::int16_t vxTv_RecDBconn_DBconnItem_Showprompt = 0;
    std::string vxTv_RecDBconn_DBconnItem_Dbkey;
    std::string vxTv_RecDBconn_DBconnItem_Parm90;
};

}  // namespace vx::data
