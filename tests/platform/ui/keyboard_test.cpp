/*
 * Tests the synthetic key helpers in a shown window with two line edits. VXSendTab and
 * VXSendBackTab move the focus, while sendF1 and sendKey deliver keys. All of them are queued, so
 * they take effect only when events are processed, and each reaches whichever widget has focus at
 * that moment. KeyRecorder notes the key presses that reach a widget.
 */
#include "platform/ui/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace vx::platform::ui {
namespace {

// Records the keys that reach a widget.
class KeyRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            pressed.push_back(static_cast<QKeyEvent*>(event)->key());
        }
        // Returning false lets the key go on to the widget, so the line edit still types it.
        return false;
    }
    std::vector<int> pressed;
};

// A shown, active window with two line edits, the first one focused.
class KeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        // The window is made active so that focus changes take effect.
        QApplication::setActiveWindow(&window);
        first->setFocus();
        QApplication::processEvents();
        // Every test relies on starting from the first edit.
        ASSERT_EQ(QApplication::focusWidget(), first);
    }

    QWidget window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

TEST_F(KeyboardTest, TabAndBackTabMoveTheFocusOnceTheKeyIsDelivered) {
    VXSendTab();
    // Queued like a typed key: nothing moves before the events run.
    EXPECT_EQ(QApplication::focusWidget(), first);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), second);
    // Tab moves the focus without typing a character.
    EXPECT_TRUE(first->text().isEmpty());

    VXSendBackTab();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(KeyboardTest, KeysGoToTheWidgetFocusedWhenTheyArrive) {
    KeyRecorder recorder;
    second->installEventFilter(&recorder);
    VXSendTab();
    sendF1();
    // sendKey answers true once it has queued a key with a Qt counterpart.
    ASSERT_TRUE(sendKey('A', true));
    QApplication::processEvents();
    // Both keys reach the second edit because the Tab queued before them moves the focus first,
    // and only 'A' types text.
    EXPECT_EQ(recorder.pressed, (std::vector<int>{Qt::Key_F1, Qt::Key_A}));
    EXPECT_EQ(second->text(), "A");
}

TEST(Keyboard, AKeyWithoutQtCounterpartIsRefused) {
    // Neither 0xFF nor -1 maps to a Qt key.
    EXPECT_FALSE(sendKey(0xFF, false));
    EXPECT_FALSE(sendKey(-1, true));
}

}  // namespace
}  // namespace vx::platform::ui
