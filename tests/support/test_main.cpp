// Runs the tests inside a Qt application, so that code which lets pending events run has an
// event loop to work with.
#include <gtest/gtest.h>

#include <clocale>

#include <QCoreApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // Start from the neutral locale whatever the machine's; tests switch it where it matters.
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}
