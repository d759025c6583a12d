// Runs the display tests inside one QApplication (offscreen: the test's
// environment sets QT_QPA_PLATFORM). Listing the tests needs no application.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Death tests run in a fresh process of their own, away from Qt's threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
