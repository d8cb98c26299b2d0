/*
 * Isolates home and settings folders first, then starts Qt and Google Test and runs every test.
 */
#include "TestEnvironment.h"
#include "common/ProgramNames.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    tarvex::test::isolateProcess();
    QCoreApplication app(argc, argv);
    tarvex::ProgramNames::apply();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
