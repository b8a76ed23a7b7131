// The program's icons: our own set is drawn on a 16-pixel grid in one palette and is crisp
// at 16 and at scale 2; every command and tree node shown has an icon of its own (no two
// alike); toolbar buttons keep their places when the selection changes.
#include "common/TempHome.h"
#include "model/KorvelantisDoc.h"
#include "model/LedScreenObj.h"
#include "platform/IniFile.h"
#include "shell/LedScreenPane.h"
#include "shell/MainCommands.h"
#include "shell/MainFrame.h"
#include "shell/ShellIcons.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QImage Render(const QString& name, int size)
{
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p);
    return image;
}

// Of the pixels an icon covers, the share that is only partly covered: edges off the
// pixel grid blur into such pixels.
double BlurredShare(const QImage& image)
{
    int covered = 0, partial = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            covered += a > 0;
            partial += a > 24 && a < 231;
        }
    }
    return covered ? double(partial) / covered : 1.0;
}

} // namespace

TEST(Icons, OwnSetIsOnTheGridInOnePaletteAndCrisp)
{
    const QStringList names = ShellIcons::OwnNames();
    ASSERT_GE(names.size(), 50);
    const QSet<QString> palette = {"#2b3440", "#8a96a3", "#ffffff", "#2f74d0",
                                   "#2e9e48", "#d9363e", "#f0a020", "#dbe5f1"};
    const QRegularExpression colour(QStringLiteral("(?:fill|stroke)=\"([^\"]*)\""));
    for (const QString& name : names) {
        if (name == "korvelantis")
            continue; // the program's own icon, drawn large
        QFile f(QStringLiteral(":/icons/%1.svg").arg(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains("viewBox=\"0 0 16 16\"")) << name.toStdString();
        for (const auto& m : colour.globalMatch(text)) {
            const QString c = m.captured(1);
            EXPECT_TRUE(c == "none" || palette.contains(c)) << name.toStdString() << ' ' << c.toStdString();
        }
        QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
        ASSERT_TRUE(svg.isValid()) << name.toStdString();
        for (int size : {16, 32}) {
            const QImage image = Render(name, size);
            EXPECT_LT(BlurredShare(image), 0.5) << name.toStdString() << " at " << size;
        }
    }
}

TEST(Icons, CommandsAndTreeNodesHaveIconsOfTheirOwn)
{
    // Every command with an icon has one of our own; no two commands share one.
    QHash<QString, int> owner;
    for (const MainCommandInfo& c : MainCommands()) {
        const ShellIcons::IconNames n = ShellIcons::CommandIconNames(c.id);
        if (!n.own)
            continue;
        const QString own = QString::fromLatin1(n.own);
        EXPECT_FALSE(owner.contains(own)) << c.name << " and " << owner.value(own) << " share " << n.own;
        owner.insert(own, c.id);
        EXPECT_FALSE(ShellIcons::Own(own).pixmap(16, 16).isNull()) << c.name;
        // A theme name has our own icon of the same name as its fallback.
        if (n.theme) {
            EXPECT_STREQ(n.theme, n.own) << c.name;
        }
    }
    for (int i = 0; i <= 12; ++i) {
        const QString node = QString::fromLatin1(ShellIcons::NodeIconName(i));
        EXPECT_FALSE(ShellIcons::Node(i).pixmap(16, 16).isNull()) << i;
        EXPECT_TRUE(!owner.contains(node) || node == "program") << node.toStdString(); // adds a program
        owner.insert(node, -i);
    }
    // The drawings differ too, not only the names.
    QHash<QByteArray, QString> drawn;
    for (const QString& name : ShellIcons::OwnNames()) {
        const QImage image = Render(name, 16);
        const QByteArray key(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(drawn.contains(key))
            << name.toStdString() << " looks like " << drawn.value(key).toStdString();
        drawn.insert(key, name);
    }
    // The file bar's theme names all have a fallback of ours.
    for (const char* theme :
         {"list-add", "list-remove", "accessories-text-editor", "x-office-spreadsheet", "go-up", "go-down"})
        EXPECT_FALSE(ShellIcons::Own(QString::fromLatin1(theme)).isNull()) << theme;
    EXPECT_TRUE(ShellIcons::Own("no-such-icon").isNull());
}

TEST(Icons, ToolbarButtonsStayInPlaceWhenTheCardChanges)
{
    TempHome home;
    // An enhanced system: the system type hides nothing, so only the card decides.
    CIniFile ini(home.filePath("SysConfig.ini"));
    ini.SetInt("SysType", "Type", 1);
    ini.SetString("Network", "BroadcastAddress", "127.255.255.255");
    ASSERT_TRUE(ini.Save());
    CKorvelantisDoc doc;
    CMainFrame frame(&doc, nullptr);
    doc.OnNewDocument();
    auto* full = new CLedScreenObj("full", 64, 32); // model 12: sensors and dynamic areas
    full->m_nCardModel = 12;
    full->m_nCardSeries = 0;
    auto* small = new CLedScreenObj("small", 64, 32); // model 4: no clock, count-down or sensors
    small->m_nCardModel = 4;
    small->m_nCardSeries = 0;
    doc.m_listScreens.AddHead(full);
    doc.m_listScreens.AddHead(small);
    frame.SetScreenList(&doc.m_listScreens);
    frame.resize(1400, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    auto select = [&](CLedScreenObj* screen) {
        frame.ScreenPane()->Tree()->setCurrentItem(static_cast<QTreeWidgetItem*>(screen->m_hTreeItem));
        QCoreApplication::processEvents();
    };
    // Where each toolbar's buttons are, and which are enabled.
    auto layout = [&] {
        QStringList out;
        for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
            for (QAction* a : bar->actions()) {
                if (QWidget* w = bar->widgetForAction(a)) {
                    const QRect g = w->geometry();
                    out << QStringLiteral("%1 %2 %3,%4 %5x%6 %7")
                               .arg(bar->objectName(), a->objectName())
                               .arg(g.x())
                               .arg(g.y())
                               .arg(g.width())
                               .arg(g.height())
                               .arg(w->isVisible());
                }
            }
        }
        return out;
    };
    select(full);
    const QStringList before = layout();
    for (const char* n :
         {"addArea3", "addArea5", "addArea6", "addArea7", "addArea8", "brightness", "powerOn"})
        EXPECT_TRUE(frame.Button(n)->isEnabled()) << n;

    select(small);
    EXPECT_EQ(layout(), before);
    for (const char* n : {"addArea3", "addArea5", "addArea6", "addArea7", "addArea8", "brightness", "powerOn",
                          "powerOff", "powerTiming"}) {
        EXPECT_TRUE(frame.Button(n)->isVisible()) << n;
        EXPECT_FALSE(frame.Button(n)->isEnabled()) << n;
    }
    // The menu items of what the card lacks are disabled in place too; the power commands'
    // menu items stay available.
    EXPECT_TRUE(frame.Action("addArea3")->isVisible());
    EXPECT_FALSE(frame.Action("addArea3")->isEnabled());
    EXPECT_TRUE(frame.Action("brightness")->isEnabled());
    // A change of the command's own state (a language switch touches every action) does not
    // bring back a button the card lacks.
    frame.Action("brightness")->setText("x");
    EXPECT_FALSE(frame.Button("brightness")->isEnabled());
    EXPECT_TRUE(frame.Button("addArea0")->isEnabled());

    select(full);
    EXPECT_EQ(layout(), before);
    for (const char* n : {"addArea3", "addArea8", "brightness", "powerTiming"})
        EXPECT_TRUE(frame.Button(n)->isEnabled()) << n;
}
