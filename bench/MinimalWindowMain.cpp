// The start-up baseline: a minimal main window with what the program's window shows at first,
// built plainly: menus and toolbars of the same number of commands with texts, two docked
// trees (one with a screen and a program), a central surface, a combo box and a status bar of
// text panes and a progress bar. Shown maximized; once its first expose has been handled
// (the window painted) it says so on its standard output and ends, as the program does when
// asked to end once shown.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <ctime>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    const QIcon icon = window.style()->standardIcon(QStyle::SP_FileIcon);
    // Menus with the program's number of items (5, 21, 20, 4 and 6), texts in Chinese.
    const struct
    {
        const char16_t* title;
        int items;
    } menus[] = {{u"文件", 5}, {u"编辑", 21}, {u"设置", 20}, {u"语言", 4}, {u"帮助", 6}};
    QList<QAction*> actions;
    for (const auto& m : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf16(m.title));
        for (int i = 0; i < m.items; ++i)
            actions.append(menu->addAction(icon, QStringLiteral("命令%1").arg(actions.size())));
    }
    // Toolbars with the program's visible buttons (2, 11, 4, 2 and 9) and the send-mode combo.
    int next = 0;
    for (int buttons : {2, 11, 4, 2, 9}) {
        QToolBar* bar = window.addToolBar(QStringLiteral("工具栏%1").arg(buttons));
        for (int i = 0; i < buttons; ++i)
            bar->addAction(actions[next++ % actions.size()]);
    }
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("单屏发送"), QStringLiteral("集群发送")});
    window.addToolBar(QStringLiteral("发送模式"))->addWidget(combo);
    // The screen list and the property pane, docked left; the surface in the middle.
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    auto* screen = new QTreeWidgetItem(tree, QStringList{QStringLiteral("1-显示屏")});
    new QTreeWidgetItem(screen, QStringList{QStringLiteral("节目0")});
    screen->setExpanded(true);
    auto* screens = new QDockWidget(QStringLiteral("显示屏列表"), &window);
    screens->setWidget(tree);
    window.addDockWidget(Qt::LeftDockWidgetArea, screens);
    auto* properties = new QDockWidget(QStringLiteral("对象属性"), &window);
    auto* grid = new QTreeWidget;
    grid->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("值")});
    properties->setWidget(grid);
    window.addDockWidget(Qt::LeftDockWidgetArea, properties);
    window.splitDockWidget(screens, properties, Qt::Vertical);
    auto* surface = new QWidget;
    surface->setFixedSize(960, 128);
    surface->setStyleSheet(QStringLiteral("background: black"));
    auto* scroll = new QScrollArea;
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidget(surface);
    window.setCentralWidget(scroll);
    for (const char16_t* text : {u"当前显示屏", u"1-显示屏", u"系统状态", u"空闲", u"发送进度"})
        window.statusBar()->addWidget(new QLabel(QString::fromUtf16(text)));
    window.statusBar()->addWidget(new QProgressBar, 1);
    for (const char16_t* text : {u"小贴士", u"欢 迎 使 用 Korvelantis 2013！"})
        window.statusBar()->addWidget(new QLabel(QString::fromUtf16(text)));

    window.resize(1024, 700);
    window.showMaximized();
    // The window is painted while its first expose is handled; the report follows it.
    struct Watcher : QObject
    {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* w = static_cast<QWindow*>(watched);
            if (event->type() == QEvent::Expose && w->isExposed()) {
                w->removeEventFilter(this);
                QTimer::singleShot(0, qApp, [] {
                    timespec ts{};
                    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
                    QTextStream(stdout) << "shown cpu_ms=" << ts.tv_sec * 1e3 + ts.tv_nsec / 1e6 << Qt::endl;
                    QCoreApplication::exit(0);
                });
            }
            return false;
        }
    } watcher;
    window.windowHandle()->installEventFilter(&watcher);
    return app.exec();
}
