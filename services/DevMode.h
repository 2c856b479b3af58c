#pragma once

#include <cstdint>
#include <string>

class QPrinter;

// The settings of a printer as the desktop keeps them between dialogs, in
// the desktop's own numbers.
struct DevMode {
    std::string DeviceName;         // the printer, or the file printed to
    std::string FormName;           // the paper's name
    std::int16_t Orientation = 0;   // 1 portrait, 2 landscape
    std::int16_t PaperSize = 0;     // the desktop's paper number: 1 Letter, 9 A4 ...
    std::int16_t Copies = 0;
    std::int16_t PrintQuality = 0;  // dots per inch
    std::int16_t Collate = 0;       // 1 collated, 0 not
    bool operator==(const DevMode&) const = default;
};

namespace PrinterSettings {

constexpr std::int16_t Portrait = 1;
constexpr std::int16_t Landscape = 2;

DevMode Read(const QPrinter& Printer);

// Sets the copies, orientation, paper size and print quality of `Printer`
// to those of `Settings`, each on its own: one the printer cannot take (a
// paper number it does not know, a quality that is no resolution) is skipped.
void Apply(QPrinter& Printer, const DevMode& Settings);

}  // namespace PrinterSettings
