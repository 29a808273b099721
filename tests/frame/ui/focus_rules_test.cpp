// Tests of where the focus goes in a work window: the first usable control of a list of names,
// and away from a control that cannot take input.
#include "frame/ui/focus_rules.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using namespace vx::frame;

TEST(FocusRules, FocusGoesToTheFirstUsableControl) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const auto add = [&](QWidget* control, const char* name) {
        control->setObjectName(name);
        layout->addWidget(control);
        return control;
    };
    auto* locked = static_cast<QLineEdit*>(add(new QLineEdit, "locked"));
    QWidget* disabled = add(new QLineEdit, "disabled");
    QWidget* field = add(new QLineEdit, "field");
    add(new QLabel("Rótulo"), "label");
    add(new QPushButton("1"), "first");
    QWidget* last = add(new QPushButton("2"), "last");
    auto* combo = static_cast<QComboBox*>(add(new QComboBox, "combo"));
    locked->setReadOnly(true);
    disabled->setEnabled(false);
    combo->setProperty("locked", true);

    EXPECT_TRUE(VXIsLocked(locked));
    EXPECT_FALSE(VXIsLocked(field));
    EXPECT_TRUE(VXIsLocked(combo));
    EXPECT_FALSE(VXIsLocked(last));

    VXFocusFirst(&window, {"disabled", "label", "field"});
    EXPECT_EQ(window.focusWidget(), field);
    VXFocusFirst(&window, {"disabled", "label"});  // no name qualifies: the buttons in turn
    EXPECT_EQ(window.focusWidget(), last);
    VXFixFocus(&window, locked);  // off the locked field to the next usable one
    EXPECT_EQ(window.focusWidget(), field);
    last->setFocus();
    VXFixFocus(&window, field);  // a usable control keeps things as they are
    EXPECT_EQ(window.focusWidget(), last);
}

}  // namespace
