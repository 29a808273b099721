// The menu definitions: what the shared menu bar and toolbar of the main window hold while a
// work window of a given kind is in front ("VXDefMenu", "BVENTROALL", "BBINFO"), with their
// command and key handlers. The handler of "VXDefMenu" is the common command handler that
// executes every "Vx" command id. Also the process-wide menu-bar and toolbar objects.
#pragma once

#include <cstdint>
#include <string>

class QToolBar;
class QWidget;

namespace vx::frame {

class ImageList;
class VXMenuBar;
class VXToolBar;

class MenuDefinition {
public:
    virtual ~MenuDefinition() = default;

    // The definition's name ("VXDefMenu", "BVENTROALL", "BBINFO").
    virtual const char* name() const = 0;

    // Builds the definition's menus on `target`'s menu bar (always the main window), reserving
    // `extraSlots` slots for the window's own options. With the same definition in force only
    // the window options are removed and the table resized.
    virtual void buildMenu(VXMenuBar& menuBar, QWidget* target, std::int16_t extraSlots) = 0;

    // Fills the toolbar `control` with the definition's buttons, pictures from `images`;
    // nothing when the definition's toolbar is in force already.
    virtual void buildToolbar(VXToolBar& toolBar, QToolBar* control, ImageList* images) = 0;

    // Executes command `id` for `window` (the common command handler for "VXDefMenu").
    virtual void commandHandler(QWidget* window, VXMenuBar& menuBar, const std::string& id) = 0;

    // Handles key `key` with shift state `shift` pressed in work window `window`.
    virtual void keyHandler(std::int16_t key, std::int16_t shift, QWidget* window,
                            VXMenuBar& menuBar) = 0;

    // True once the definition's toolbar pictures are in the image list.
    virtual bool BitmapsLoaded() const = 0;
};

// The three definitions (modules BVXM_MOD, BVENTROALL_MOD, BBINFO_MOD).
MenuDefinition& BVXM();
MenuDefinition& BVENTROALL();
MenuDefinition& BBINFO();

// Names of the menu and toolbar definitions in force ("" when none).
const std::string& VXMenuDef();
const std::string& VXToolDef();

// The process-wide menu-bar and toolbar objects, created on first use.
VXMenuBar& vxMenuBar();
VXToolBar& vxToolBar();

// Forgets the definitions in force and the loaded pictures, and drops the menu-bar and toolbar
// objects (with their saved states): a new main window, with a new menu bar, toolbar and image
// list, starts from scratch.
void resetMenuDefinitions();

}  // namespace vx::frame
