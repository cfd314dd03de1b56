/*
 * Gives the plots their shared colours and negative-mode look, and manages the canvases and the
 * lookup of lines by key.
 */
#include "plotting/PlotWindow.h"

#include <stdexcept>

QColor channelColor(const Kanal& ch)
{
    if (!ch.color)
        return Qt::transparent;
    const RGB& c = *ch.color;
    return plotlayer::rgbColor(c[0], c[1], c[2]);
}

QString negativeToneLabel()
{
    const QString gap(35, QLatin1Char(' '));
    return QStringLiteral("$\\leftarrow$ paper black") + gap + QStringLiteral("K") + gap
           + QStringLiteral("paper white $\\rightarrow$");
}

void styleNegativeLegend(plotlayer::LegendStyle& style)
{
    style.face = plotlayer::namedColor(QStringLiteral("gray"));
    style.frameAlpha = 0.6;
    style.textColor = Qt::white;
}

PlotWindow::PlotWindow(int developer)
    : WorkingState(developer)
{
}

// A canvas already deleted elsewhere reads as null through its QPointer, and one with a parent is
// left to that parent, so neither is deleted twice.
PlotWindow::~PlotWindow()
{
    // Canvases that no widget took over (a test without a window) are ours to delete.
    for (QPointer<plotlayer::Canvas>* c : {&canvas1, &canvas2})
        if (*c && !(*c)->parent())
            delete c->data();
}

plotlayer::Line& PlotWindow::line(const QString& key) const
{
    const auto it = lines.constFind(key);
    // An entry whose line has been deleted counts as missing, so callers get a usable reference or
    // an exception.
    if (it == lines.constEnd() || it.value().isNull())
        throw std::runtime_error("the plot has no line \"" + key.toStdString() + "\"");
    return *it.value();
}
