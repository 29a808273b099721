// Runs the tests inside a Qt application, so that code which lets pending events run has an
// event loop to work with, and widgets can be made. Without a display the offscreen platform
// serves.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QApplication app(argc, argv);
    // Start from the neutral locale whatever the machine's; tests switch it where it matters.
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}
