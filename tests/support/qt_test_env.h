#pragma once
// The main of every Qt widget test: like the gtest main, it gives the test process its own
// temporary root with its own HOME and XDG folders before anything reads them, then runs the
// Qt Test object headless.

#include <QApplication>
#include <QtTest>

namespace dorvalin::testing {
// Creates the process's temporary root and points HOME and the XDG folders into it.
void SetUpTestProcess();
void TearDownTestProcess();
}  // namespace dorvalin::testing

#define DORVALIN_QTEST_MAIN(TestObject)                    \
  int main(int argc, char** argv) {                        \
    dorvalin::testing::SetUpTestProcess();                 \
    int result;                                            \
    {                                                      \
      QApplication app(argc, argv);                        \
      TestObject test;                                     \
      result = QTest::qExec(&test, argc, argv);            \
    }                                                      \
    dorvalin::testing::TearDownTestProcess();              \
    return result;                                         \
  }
