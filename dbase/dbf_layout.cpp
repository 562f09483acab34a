/*
 * Reads the header of a dBase table file into a DbfLayout and builds the headers of the tables
 * this program writes. parseDbfHeader checks the fixed prefix, picks the family from the version
 * byte and hands on to readDescriptors. readDescriptors walks the field descriptors up to the 0x0D
 * terminator, gives each field its offset after the deletion-flag byte, and checks widths, the
 * record length and that no two names match when letter case is ignored. For writing,
 * fieldsFromDefs turns definitions into upper-case level 3 fields with offsets, and makeDbfHeader
 * lays them out. stampDbfHeader refreshes only the date and record count of a header read earlier.
 */
#include "dbase/dbf_layout.h"

#include <ctime>

#include "dbase/byte_order.h"
#include "text/bytes.h"
#include "text/error.h"
#include "platform/local_time.h"
#include "dbase/messages.h"

namespace tt {

namespace {

// Bytes before the first field descriptor, and the size of each descriptor, at level 3 and level
// 7; Visual FoxPro headers are read with the level 3 sizes.
constexpr std::size_t kPrefixLevel3 = 32;
constexpr std::size_t kPrefixLevel7 = 68;
constexpr std::size_t kDescriptorLevel3 = 32;
constexpr std::size_t kDescriptorLevel7 = 48;
constexpr char kTerminator = 0x0D;
constexpr std::uint8_t kOurVersion = 0x03;
// Written into header byte 29 by makeDbfHeader.
constexpr std::uint8_t kWindowsAnsiDriver = 0x03;
// The width goes into a single descriptor byte, so a text field from a definition can be at most
// this wide.
constexpr std::size_t kMaxStringWidth = 254;
// A 10-character name leaves at least one NUL in the 11-byte name slot of a level 3 descriptor,
// since makeDbfHeader starts from a zero-filled header.
constexpr std::size_t kMaxNameLength = 10;

[[noreturn]] void throwDamaged(const std::string& tableLabel, const std::string& fault)
{
    throw Error(messages::notADbaseFile(tableLabel, fault));
}

std::string hexByte(std::uint8_t value)
{
    const char* digits = "0123456789ABCDEF";
    // Example: 0x8B gives digits[8] and digits[11], so the text is 0x8B.
    return std::string("0x") + digits[value >> 4] + digits[value & 0x0F];
}

// Which layout a version byte announces; the low three bits give the
// dBase level, a few values are Visual FoxPro.
bool familyOfVersion(std::uint8_t version, DbfFamily& family)
{
    if (version == 0x30 || version == 0x31 || version == 0x32) {
        family = DbfFamily::VisualFoxPro;
        return true;
    }
    // Example: 0x83 has level 3 and gives Level3, while 0x8C has level 4 and gives Level7; 0x02 is
    // taken as Level3 although its level bits are 2.
    const int level = version & 0x07;
    if (level == 4) {
        family = DbfFamily::Level7;
        return true;
    }
    if (level == 3 || level == 5 || version == 0x02) {
        family = DbfFamily::Level3;
        return true;
    }
    return false;
}

// A name stored NUL-padded (some programs pad with blanks instead).
std::string storedName(std::string_view bytes)
{
    // With no NUL, find gives npos and substr keeps every byte, so a blank-padded name is then
    // trimmed by the loop.
    const std::size_t nul = bytes.find('\0');
    std::string_view name = bytes.substr(0, nul);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return std::string(name);
}

DbfField readDescriptor(std::string_view descriptor, DbfFamily family)
{
    DbfField field;
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(descriptor[i]); };
    // Level 7 keeps a 32-byte name, with the type, width and decimals in the next three bytes; the
    // other families keep an 11-byte name, the type at 11 and the width and decimals at 16 and 17.
    // The caller passes a whole descriptor.
    if (family == DbfFamily::Level7) {
        field.name = storedName(descriptor.substr(0, 32));
        field.type = descriptor[32];
        field.width = byteAt(33);
        field.decimals = byteAt(34);
    } else {
        field.name = storedName(descriptor.substr(0, 11));
        field.type = descriptor[11];
        field.width = byteAt(16);
        field.decimals = byteAt(17);
        // Example: a width byte of 16 and a decimals byte of 1 give a width of 272 and no
        // decimals.
        if (field.type == 'C' && field.decimals != 0) {
            // Clipper and FoxPro keep the high byte of long text widths there.
            field.width += static_cast<std::size_t>(field.decimals) * 256;
            field.decimals = 0;
        }
    }
    return field;
}

std::vector<DbfField> readDescriptors(std::string_view file, const DbfLayout& layout,
                                      const std::string& tableLabel)
{
    const bool level7 = layout.family == DbfFamily::Level7;
    const std::size_t size = level7 ? kDescriptorLevel7 : kDescriptorLevel3;
    std::vector<DbfField> fields;
    std::size_t pos = level7 ? kPrefixLevel7 : kPrefixLevel3;
    // Byte 0 of a record is the deletion flag, so the first field starts at offset 1.
    std::size_t offset = 1;
    while (true) {
        // The position is tested against the header length before file[pos] is read, and
        // parseDbfHeader has already checked that the header lies within the file. A descriptor
        // must fit wholly inside the header unless this byte is the terminator.
        if (pos >= layout.headerLength || (file[pos] != kTerminator && pos + size > layout.headerLength))
            throwDamaged(tableLabel, messages::kFieldListUnterminated);
        if (file[pos] == kTerminator)
            break;
        DbfField field = readDescriptor(file.substr(pos, size), layout.family);
        // A zero-width field would share its offset with the field after it.
        if (field.width == 0)
            throwDamaged(tableLabel, messages::fieldOfWidthZero(field.name));
        field.offset = offset;
        offset += field.width;
        fields.push_back(std::move(field));
        pos += size;
    }
    if (fields.empty())
        throwDamaged(tableLabel, messages::kNoFields);
    // Example: fields 10 and 5 wide end at offset 16, so the header must give a record length of
    // 16.
    if (offset != layout.recordLength)
        throwDamaged(tableLabel, messages::recordLengthNotFields(layout.recordLength, offset));
    // Fields are found by name, letter case ignored: two of one name would
    // make a value depend on which one a lookup met first.
    for (std::size_t i = 1; i < fields.size(); ++i)
        for (std::size_t earlier = 0; earlier < i; ++earlier)
            if (equalsIgnoringAsciiCase(fields[earlier].name, fields[i].name))
                throwDamaged(tableLabel, messages::fieldTwice(fields[i].name));
    return fields;
}

void checkFieldName(const std::string& name, const std::string& tableName)
{
    bool valid = !name.empty() && name.size() <= kMaxNameLength;
    for (char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        valid = valid && (letter || (c >= '0' && c <= '9') || c == '_');
    }
    if (!valid)
        throw Error(messages::invalidFieldName(name, tableName));
}

// The name is checked as given, so the error shows it that way; it is stored upper case. Because
// of that, fieldsFromDefs sees Code and CODE as the same name.
DbfField fieldFromDef(const FieldDef& def, const std::string& tableName)
{
    checkFieldName(def.name, tableName);
    DbfField field;
    field.name = upperAscii(def.name);
    switch (def.kind) {
    case FieldKind::String:
        if (def.width < 1 || static_cast<std::size_t>(def.width) > kMaxStringWidth)
            throw Error(messages::invalidFieldWidth(field.name, tableName, def.width));
        field.type = 'C';
        field.width = static_cast<std::size_t>(def.width);
        break;
    case FieldKind::Logical:
        field.type = 'L';
        field.width = 1;
        break;
    case FieldKind::Integer:
        field.type = 'N';
        // An Integer field is an N field of width 11 with no decimals; a Float field is an N field
        // of width 20 with 4 decimals.
        field.width = 11;
        break;
    case FieldKind::Float:
        field.type = 'N';
        field.width = 20;
        field.decimals = 4;
        break;
    }
    return field;
}

void putDate(std::string& header, HeaderDate date)
{
    const int years = date.year - 1900;
    // The year is stored as years since 1900, clamped to the one byte's 0 to 255. The month and
    // day are stored without any check.
    header[kDbfDateStart] = static_cast<char>(years < 0 ? 0 : (years > 255 ? 255 : years));
    header[kDbfDateStart + 1] = static_cast<char>(date.month);
    header[kDbfDateStart + 2] = static_cast<char>(date.day);
}

}  // namespace

HeaderDate today()
{
    const std::tm local = localTime(std::time(nullptr));
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

DbfLayout parseDbfHeader(std::string_view file, const std::string& tableLabel)
{
    // At least a level 3 prefix is needed before anything is read, because the family is not yet
    // known.
    if (file.size() < kPrefixLevel3)
        throwDamaged(tableLabel, messages::headerCutShort(file.size()));
    DbfLayout layout;
    layout.version = static_cast<std::uint8_t>(file[0]);
    if (!familyOfVersion(layout.version, layout.family))
        throwDamaged(tableLabel, messages::unknownVersion(hexByte(layout.version)));
    // All three values are little-endian: the record count in bytes 4 to 7, the header length in 8
    // and 9, and the record length in 10 and 11.
    layout.headerRecordCount = readLittle32(file.data() + 4);
    layout.headerLength = readLittle16(file.data() + 8);
    layout.recordLength = readLittle16(file.data() + 10);

    const std::size_t prefix = layout.family == DbfFamily::Level7 ? kPrefixLevel7 : kPrefixLevel3;
    // The header must go beyond the prefix, which leaves room for at least the terminator.
    if (layout.headerLength <= prefix)
        throwDamaged(tableLabel, messages::headerTooShort(layout.headerLength));
    if (layout.headerLength > file.size())
        throwDamaged(tableLabel, messages::headerBeyondFile(layout.headerLength, file.size()));
    // A record needs the flag byte and at least one byte of a field.
    if (layout.recordLength < 2)
        throwDamaged(tableLabel, messages::recordLengthIs(layout.recordLength));
    layout.fields = readDescriptors(file, layout, tableLabel);
    return layout;
}

std::string layoutText(DbfFamily family, const std::vector<DbfField>& fields)
{
    // The first character is the family's place in the enum: 0 for Level3, 1 for VisualFoxPro and
    // 2 for Level7. Example: one field NAME of type C and width 10 at Level3 gives 0;NAME:C10.0.
    std::string layout(1, static_cast<char>('0' + static_cast<int>(family)));
    for (const DbfField& field : fields) {
        layout += ';';
        layout += field.name;
        layout += ':';
        layout += field.type;
        layout += std::to_string(field.width);
        layout += '.';
        layout += std::to_string(field.decimals);
    }
    return layout;
}

std::vector<DbfField> fieldsFromDefs(const std::vector<FieldDef>& defs, const std::string& tableName)
{
    if (defs.empty())
        throw Error(messages::tableWithoutFields(tableName));
    std::vector<DbfField> fields;
    std::size_t offset = 1;
    for (const FieldDef& def : defs) {
        DbfField field = fieldFromDef(def, tableName);
        for (const DbfField& earlier : fields)
            if (earlier.name == field.name)
                throw Error(messages::fieldTwiceInTable(field.name, tableName));
        field.offset = offset;
        offset += field.width;
        fields.push_back(std::move(field));
    }
    // The record length and the header length are stored in 16 bits. 32 + 32n + 1 stays within
    // 65535 for at most 2046 fields.
    if (offset > 0xFFFF || kPrefixLevel3 + kDescriptorLevel3 * fields.size() + 1 > 0xFFFF)
        throw Error(messages::tooManyFields(tableName));
    return fields;
}

std::string makeDbfHeader(const std::vector<DbfField>& fields, std::size_t recordLength,
                          std::uint32_t recordCount, HeaderDate date)
{
    // Example: 3 fields give 32 + 96 + 1 = 129 bytes. Name bytes past the name stay NUL from the
    // zero fill. The recordLength passed in is written as given.
    const std::size_t headerLength = kPrefixLevel3 + kDescriptorLevel3 * fields.size() + 1;
    std::string header(headerLength, '\0');
    header[0] = static_cast<char>(kOurVersion);
    putDate(header, date);
    writeLittle32(header.data() + 4, recordCount);
    writeLittle16(header.data() + 8, static_cast<std::uint16_t>(headerLength));
    writeLittle16(header.data() + 10, static_cast<std::uint16_t>(recordLength));
    header[29] = static_cast<char>(kWindowsAnsiDriver);
    std::size_t pos = kPrefixLevel3;
    for (const DbfField& field : fields) {
        header.replace(pos, field.name.size(), field.name);
        header[pos + 11] = field.type;
        header[pos + 16] = static_cast<char>(field.width);
        header[pos + 17] = static_cast<char>(field.decimals);
        pos += kDescriptorLevel3;
    }
    header[pos] = kTerminator;
    return header;
}

// Only bytes 1 to 7 change, so the header must be at least 8 bytes long.
void stampDbfHeader(std::string& header, std::uint32_t recordCount, HeaderDate date)
{
    putDate(header, date);
    writeLittle32(header.data() + 4, recordCount);
}

}  // namespace tt
