/*
 * Provides guide lines, drawn as two-point curves, and the closing axis settings and boxed note
 * that the plots share.
 */
#include "diagnostic/Diagnostic.h"

using namespace plotlayer;

namespace diagnostic {

Line* hline(Axes& ax, double y, const LineOptions& opts)
{
    const double xs[2] = {0, 100};
    const double ys[2] = {y, y};
    return ax.plot(xs, ys, opts);
}

Line* vline(Axes& ax, double x, const LineOptions& opts)
{
    const double xs[2] = {x, x};
    const double ys[2] = {0, 100};
    return ax.plot(xs, ys, opts);
}

void finishFrame(PlotWindow& w, const QString& firstTitleLine, const QString& xLabel, const QString& yLabel,
                 double yRotation, bool yFixed)
{
    Axes& ax = *w.ax2;
    ax.setXLim(0, 100);
    // Without yFixed the y limits stay as the axes have them, which suits differences that can be
    // negative.
    if (yFixed)
        ax.setYLim(0, 100);
    if (!firstTitleLine.isEmpty())
        ax.setTitle(auxframe::title(w, firstTitleLine));
    ax.setXLabel(xLabel);
    ax.setYLabel(yLabel, yRotation);
    ax.setGrid(true);
    w.canvas2->requestRedraw();
}

void note(PlotWindow& w, const QString& text)
{
    Axes& ax = *w.ax2;
    // Fixing y to 0..100 puts the text at 50 at mid-height. The x limits are not set here, so
    // centring across relies on them being 0 to 100.
    ax.setYLim(0, 100);
    ax.text(50, 50, text,
            {.fontSize = kFontMedium, .align = Qt::AlignCenter, .box = true,
             .boxFace = withAlpha(namedColor(QStringLiteral("lightyellow")), 0.9),
             .boxEdge = namedColor(QStringLiteral("gray"))});
}

} // namespace diagnostic
