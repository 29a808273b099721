// The toolbar object `VXToolBar`: fills the main window's toolbar `vxtbr` with the buttons of
// a toolbar definition, taking their pictures from the image list `vxImL`. Every button,
// separator and grip placeholder is a QAction of the toolbar whose objectName is its key; the
// main window routes a triggered action by that key.
#pragma once

#include <cstdint>
#include <string>

#include <QPointer>
#include <QToolBar>

class QAction;

namespace vx::frame {

class ImageList;

class VXToolBar {
public:
    VXToolBar() = default;
    VXToolBar(const VXToolBar&) = delete;
    VXToolBar& operator=(const VXToolBar&) = delete;

    // Takes `control` (and its parent window) as the toolbar and removes all its buttons.
    void TBar(QToolBar* control);
    QToolBar* TBar() const { return m_bar; }

    // The image list the buttons take their pictures from.
    void IList(ImageList* images) { m_images = images; }
    ImageList* IList() const { return m_images; }

    // Stores `count` and adds the three grip placeholders "vxgrip0".."vxgrip2", 45 wide (in
    // twips) when the toolbar's parent is an MDI main window, else 3 (pixels).
    void ItemCount(std::int16_t count);
    std::int16_t ItemCount() const { return m_itemCount; }

    // Kept for the definitions; has no effect.
    void ItemTotal(std::int16_t) {}

    // Adds a button with key `SId`, tooltip `BTip` and picture `BBmp` (looked up in the
    // pictures folder; loaded into the image list unless `isbmpload`), or a separator with key
    // `SId` when `IsSep`. Errors are ignored: a picture that is not in the image list leaves
    // the button out. `VXId`, `IsPopUp`, `IsVisible`, `IsEnabled`, `IsChecked` are not used.
    void AddBtn(const std::string& VXId, const std::string& SId, const std::string& BTip,
                const std::string& BBmp, bool IsSep, bool IsPopUp, bool IsVisible, bool IsEnabled,
                bool IsChecked, bool isbmpload);

    // Enables or disables the button with key `key`.
    void Enabled(const std::string& key, bool state);

    // Sets the tooltip of the button with key `key`.
    void SetToolTip(const std::string& key, const std::string& text);

    // Removes all buttons.
    void ClearToolBar();

    // Kept for the definitions; has no effect.
    void Refresh() {}

    // Gives the toolbar the flat look (buttons raised only under the mouse).
    void ChangeToolbar();

    // The button, separator or placeholder with key `key`, or nullptr.
    QAction* button(const std::string& key) const;

private:
    QPointer<QToolBar> m_bar;
    QPointer<QWidget> m_parent;
    ImageList* m_images = nullptr;
    std::int16_t m_itemCount = 0;
};

}  // namespace vx::frame
