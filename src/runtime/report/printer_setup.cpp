/*
 * Holds one QPrinter for the whole process and configures it from a section of an INI file.
 * printerSetupFile resolves where that file is; printerSetup reads every key, with the caller's
 * value as the fallback, then applies those whose code the report library maps to a Qt setting. A
 * code without a mapping leaves the printer's current setting in place.
 */
#include "runtime/report/printer_setup.h"

#include <memory>
#include <optional>

#include <QPrinter>
#include <QPrinterInfo>

#include "platform/os/profile.h"
#include "platform/os/system_info.h"
#include "platform/os/windows_path.h"
#include "platform/report/printer_codes.h"
#include "runtime/numbers/number_text.h"

namespace vx::runtime {
namespace {

namespace rpt = platform::report;

// A value of the set-up is at most this long, as the buffer it is read into.
constexpr std::size_t kValueBuffer = 256;

// The fallback is passed as text, so a missing key gives the default's text, which goes through
// the same TextToInt16 as a value that was read.
std::int16_t readNumber(const std::filesystem::path& file, std::string_view section,
                        const char* key, std::int16_t fallback) {
    return TextToInt16(platform::os::readProfileString(file, section, key, std::to_string(fallback),
                                                       kValueBuffer));
}

}  // namespace

QPrinter& currentPrinter() {
    // Built once, on the first call; later calls share it, so every change made by printerSetup
    // stays for the rest of the process.
    static const std::unique_ptr<QPrinter> printer = [] {
        auto made = std::make_unique<QPrinter>(QPrinter::HighResolution);
        made->setFullPage(true);
        return made;
    }();
    return *printer;
}

std::filesystem::path printerSetupFile(std::string_view iniName) {
    const std::string name(iniName);
    // A name that is empty or only blanks counts as blank.
    if (name.find_first_not_of(' ') == std::string::npos) {
        return platform::os::programSettingsFile();
    }
    // Either separator counts as a folder, so "sub/x.ini" is converted to a native path instead of
    // being joined to the program's folder.
    if (name.find_first_of("\\/") == std::string::npos) {
        return platform::os::executableFolder() / name;
    }
    return platform::os::toNativePath(name);
}

PrinterSetupValues printerSetup(std::string_view iniName, std::string_view section,
                                const PrinterSetupValues& defaults) {
    const std::filesystem::path file = printerSetupFile(iniName);
    PrinterSetupValues read;
    read.Printer =
        platform::os::readProfileString(file, section, "Printer", defaults.Printer, kValueBuffer);
    read.Mode = readNumber(file, section, "Mode", defaults.Mode);
    read.Orientation = readNumber(file, section, "Orientation", defaults.Orientation);
    read.PaperSize = readNumber(file, section, "PaperSize", defaults.PaperSize);
    read.PaperLength = readNumber(file, section, "PaperLength", defaults.PaperLength);
    read.PaperWidth = readNumber(file, section, "PaperWidth", defaults.PaperWidth);
    read.Scale = readNumber(file, section, "Scale", defaults.Scale);
    read.Copies = readNumber(file, section, "Copies", defaults.Copies);
    read.DefaultSource = readNumber(file, section, "DefaultSource", defaults.DefaultSource);
    read.PrintQuality = readNumber(file, section, "PrintQuality", defaults.PrintQuality);
    read.Color = readNumber(file, section, "Color", defaults.Color);
    read.Duplex = readNumber(file, section, "Duplex", defaults.Duplex);

    QPrinter& printer = currentPrinter();
    // The name is trimmed and matched without regard to case, then set in the installed printer's
    // own spelling; an unknown name leaves the printer as it was.
    const QString wanted = QString::fromStdString(read.Printer).trimmed();
    if (!wanted.isEmpty()) {
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            if (info.printerName().compare(wanted, Qt::CaseInsensitive) == 0) {
                printer.setPrinterName(info.printerName());
                break;
            }
        }
    }
    if (const auto orientation = rpt::orientationOfCode(read.Orientation)) {
        printer.setPageOrientation(*orientation);
    }
    if (const auto paper = rpt::paperOfCode(read.PaperSize, read.PaperLength, read.PaperWidth)) {
        printer.setPageSize(*paper);
    }
    // A copy count of zero or less leaves the count unchanged.
    if (read.Copies > 0) {
        printer.setCopyCount(read.Copies);
    }
    // A quality of 0 is skipped before any lookup.
    if (read.PrintQuality != 0) {
        if (const auto resolution = rpt::resolutionOfQuality(read.PrintQuality)) {
            printer.setResolution(*resolution);
        }
    }
    if (const auto colour = rpt::colourModeOfCode(read.Color)) {
        printer.setColorMode(*colour);
    }
    if (const auto duplex = rpt::duplexOfCode(read.Duplex)) {
        printer.setDuplex(*duplex);
    }
    // Answers the values read, whether or not the printer accepted them.
    return read;
}

}  // namespace vx::runtime
