#include <QApplication>
#include <gtest/gtest.h>

// The outer run needs no display; the inner run takes the X server it was started on.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("KORV_TABLES_INNER"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
