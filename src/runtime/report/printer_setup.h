// The current printer, on which the drawing module's "PRN" target draws, and its set-up from a
// section of an INI file: each key falls back to the value passed in, and the printer ignores
// whatever it rejects.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class QPrinter;

namespace vx::runtime {

// The process's current printer (full page: drawing measures from the paper's corner). At
// first the system's default printer.
QPrinter& currentPrinter();

// The values of a printer set-up, by the names of their keys. Paper length and width are in
// tenths of a millimetre; the codes are those of the report library (platform/report/rptview.h).
struct PrinterSetupValues {
    std::string Printer;
    std::int16_t Mode = 0;
    std::int16_t Orientation = 0;
    std::int16_t PaperSize = 0;
    std::int16_t PaperLength = 0;
    std::int16_t PaperWidth = 0;
    std::int16_t Scale = 0;
    std::int16_t Copies = 0;
    std::int16_t DefaultSource = 0;
    std::int16_t PrintQuality = 0;
    std::int16_t Color = 0;
    std::int16_t Duplex = 0;

    bool operator==(const PrinterSetupValues&) const = default;
};

// The INI file of a printer set-up: the program's settings file (beside the program, named
// after it) when `iniName` is blank, the program's folder + `iniName` when the name has no
// folder ("\" or "/"), else `iniName` as given.
std::filesystem::path printerSetupFile(std::string_view iniName);

// Reads the keys of `section` of the INI file (printerSetupFile), each value at most 255
// characters and numbers as 16-bit integers, a missing key giving its value in `defaults`, and
// applies them to the current printer: "Printer" selects the printer of that device name
// (compared without regard to case) when there is one; "Orientation", "Copies", "Color",
// "Duplex" and, when not 0, "PrintQuality" are set; "PaperSize" 256 sets a paper of
// "PaperWidth" by "PaperLength", another code that paper. "Mode", "Scale" and "DefaultSource"
// are read and not applied. Answers the values read.
PrinterSetupValues printerSetup(std::string_view iniName, std::string_view section,
                                const PrinterSetupValues& defaults);

}  // namespace vx::runtime
