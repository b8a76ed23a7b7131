// Shows the design surface in a scroll area with a text area in preview, waits until its entry effect
// is half way, takes a screenshot of the whole display and checks it against the window's picture at
// the centre of every LED pixel. Run under an X server: SurfaceHarness <screenshot.png>.
#include "designer/LedScreen.h"
#include "designer/LedTextScreen.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QScrollArea>
#include <QThread>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("surface.png");

    CLedScreenObj screen(QStringLiteral("s"), 128, 32);
    screen.m_nCardSeries = 1;
    auto program = std::make_unique<CLedProgramObj>(QStringLiteral("p"));
    program->SetScreen(&screen);
    auto* text = new CLedTextObj(QStringLiteral("text"), 1);
    text->m_nX = 0, text->m_nY = 0, text->m_nWidth = 96, text->m_nHeight = 32;
    text->m_strText = QStringLiteral("Korvelantis 0123456789");
    text->m_logFont.lf.lfHeight = -24;
    text->m_nColorIndex = 2;
    text->m_nEffect = 2; // a continuous move: pages push each other out
    text->m_nSpeed = 20;
    program->m_areas.AddHead(text);
    text->SetProgram(program.get());
    auto* pic = new CLedPicObj();
    pic->m_strName = QStringLiteral("pic");
    pic->m_nX = 96, pic->m_nY = 0, pic->m_nWidth = 32, pic->m_nHeight = 32;
    pic->m_nColorIndex = 1;
    program->m_areas.AddHead(pic);
    pic->SetProgram(program.get());

    const int zoom = 4;
    QScrollArea view;
    auto* surface = new CLedScreen;
    view.setWidget(surface);
    view.setWindowTitle(QStringLiteral("surface"));
    surface->SetScreenSize(128, 32);
    surface->SetZoom(zoom);
    view.resize(128 * zoom + 40, 32 * zoom + 40);
    surface->SetProgram(program.get());
    view.show();
    surface->SetPreviewing(true);

    auto* w = dynamic_cast<CLedTextScreen*>(surface->WindowOf(text));
    if (!w || w->Pages().size() < 2) {
        std::fprintf(stderr, "no text pages\n");
        return 2;
    }
    // Wait for the second page's push, half way.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        app.processEvents();
        const auto& e = w->Engine();
        if (w->CurrentPage() == 1 && !e.IsFinished() && e.Steps() > 8 && e.StepIndex() * 2 >= e.Steps() &&
            e.StepIndex() * 3 <= e.Steps() * 2)
            break;
        QThread::msleep(1);
    }
    w->repaint();
    surface->repaint();
    app.sync();
    const QImage picture = w->Picture().copy();
    const QImage shot = view.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(out);
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    int bad = 0, lit = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint p = origin + QPoint(x * zoom + zoom / 2, y * zoom + zoom / 2);
            const QRgb want = picture.pixel(x, y) & 0xFFFFFF;
            lit += want != 0;
            if ((shot.pixel(p) & 0xFFFFFF) != want)
                ++bad;
        }
    std::printf("step %u of %u, page %d, lit %d, mismatched %d\n", w->Engine().StepIndex(),
                w->Engine().Steps(), w->CurrentPage(), lit, bad);
    return bad == 0 && lit > 0 ? 0 : 1;
}
