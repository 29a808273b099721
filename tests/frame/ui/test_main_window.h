// A main window for the frame's user-interface tests: an MDI window with the toolbar
// `vxtbr`, the status bar `VxStatusBar`, an image list, and a menu bar whose last menu is the
// carrier menu with its elements, installed as the main window's services while it exists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QMainWindow>

#include "frame/ui/carrier_menu.h"
#include "frame/ui/image_list.h"
#include "frame/ui/main_window_services.h"
#include "platform/ui/win_menu.h"

class QStatusBar;

namespace vx::test {

class TestMainWindow final : public QMainWindow,
                             public frame::MainWindowServices,
                             public frame::CarrierMenu {
public:
    TestMainWindow();
    ~TestMainWindow() override;
    TestMainWindow(const TestMainWindow&) = delete;
    TestMainWindow& operator=(const TestMainWindow&) = delete;

    platform::ui::MenuHandle bar() const {
        return platform::ui::GetMenu(const_cast<TestMainWindow*>(this));
    }
    platform::ui::MenuHandle carrierMenu() const { return m_carrier; }
    QStatusBar* status() const { return m_status; }

    // Names passed to dispatch() and the sum of the trackWindow() deltas.
    std::vector<std::string> dispatched;
    int windowCount = 0;

    QWidget* mainWindow() override { return this; }
    QMdiArea* mdiArea() override { return m_area; }
    QToolBar* toolBar() override { return m_toolBar; }
    frame::ImageList* imageList() override { return &m_images; }
    void showCarrierMenu() override {}
    frame::WorkWindow* activeWorkWindow() override;
    void trackWindow(int delta) override { windowCount += delta; }
    void dispatch(const std::string& name) override { dispatched.push_back(name); }

    bool loadElement(std::int16_t index) override;
    void unloadElement(std::int16_t index) override;
    void setElementCaption(std::int16_t index, const std::string& caption) override;
    bool elementExists(std::int16_t index) const override;

private:
    QMdiArea* m_area = nullptr;
    QToolBar* m_toolBar = nullptr;
    QStatusBar* m_status = nullptr;
    frame::ImageList m_images;
    platform::ui::MenuHandle m_carrier = 0;
    std::map<std::int16_t, unsigned> m_elements;
    unsigned m_nextId = 500;
};

}  // namespace vx::test
