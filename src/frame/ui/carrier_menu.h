// The carrier menu `mnuVX` of the main window and its indexed items `mnuVXItem(0..n)`: every
// command item the menu-bar object builds reuses the command identifier of one element, so a
// choice of that item reaches the main window as a click of the element. The main window owns
// the elements and implements this interface; the menu-bar object finds it by casting its
// target window.
#pragma once

#include <cstdint>
#include <string>

namespace vx::frame {

class CarrierMenu {
public:
    virtual ~CarrierMenu() = default;

    // Loads element `index` as a new item of the carrier menu, with a new command identifier
    // and an empty caption; false when the element exists already (nothing changes).
    virtual bool loadElement(std::int16_t index) = 0;

    // Unloads element `index` (its item leaves the carrier menu); element 0 stays.
    virtual void unloadElement(std::int16_t index) = 0;

    // Sets the caption of element `index`, when it exists.
    virtual void setElementCaption(std::int16_t index, const std::string& caption) = 0;

    // True when element `index` is loaded.
    virtual bool elementExists(std::int16_t index) const = 0;
};

}  // namespace vx::frame
