/*
 * Builds the two canvases once and afterwards redraws the ink plot by changing the lines it
 * already has. make_plot_objects must run first, because the drawing functions reach lines by key
 * and the lookup throws for a missing one. The program's curves and the quad view share the same
 * channel lines, so both hide them all before showing the ones they need. The gloss band is the
 * exception: it is removed and made anew rather than updated.
 */
#include "plotting/InkPlot.h"

#include "elementwise.h"

#include <QFileInfo>

#include <cmath>
#include <span>

using namespace plotlayer;
using numerics::view;

namespace {

// Takes the style by value into a local, so the gray negative look is applied to this legend
// alone; a mode other than negative keeps the plain look.
LegendStyle inkLegend(const QString& mode, Placement placement)
{
    LegendStyle style{.columns = 4, .placement = placement, .fontSize = kFontSmall};
    if (mode == QLatin1String("negative"))
        styleNegativeLegend(style);
    return style;
}

// Overwrites the label, so the old text is lost and showAs has to be given it again when the line
// returns.
void hideFromLegend(Line& line)
{
    line.setVisible(false);
    line.setLabel(QStringLiteral("_nolegend_"));
}

void showAs(Line& line, const QString& label)
{
    line.setVisible(true);
    line.setLabel(label);
}

// A vertical segment at the density limit, from the bottom to the top of the plot.
void showDensityLimit(PlotWindow& w, const Kanal& ch, double top)
{
    // The marker is looked up, not created: the channel must have been in ac when the plot objects
    // were made, or the lookup throws.
    Line& marker = w.line(ch.name + QStringLiteral("_inf"));
    const double x[2] = {ch.Kinf, ch.Kinf};
    const double y[2] = {0, top};
    marker.setData(x, y);
    showAs(marker, QStringLiteral("K_inf_") + ch.name);
}

// The manual toner's lines (or their reference copies) in the toner channel's colour.
void setTonerLines(PlotWindow& w, const QString& pointsKey, const QString& curveKey,
                   const QString& pointsLabel, const QString& curveLabel)
{
    // Dereferences tonerChannel without a test; both callers check the pointer before they come
    // here.
    const QColor color = channelColor(*w.tonerChannel);
    Line& points = w.line(pointsKey);
    // The control points come from KS and YS, while the curve below uses the full tone scale K.
    points.setData(view(w.KS), view(w.YS));
    points.setColor(color);
    showAs(points, pointsLabel);
    Line& curve = w.line(curveKey);
    curve.setData(view(w.K), view(w.tonerChannel->amount));
    curve.setColor(color);
    showAs(curve, curveLabel);
}

} // namespace

void make_plot_objects(PlotWindow& w)
{
    w.canvas1 = new Canvas;
    w.ax1 = &w.canvas1->axes();
    w.canvas2 = new Canvas;
    w.ax2 = &w.canvas2->axes();
    Axes& ax1 = *w.ax1;
    Axes& ax2 = *w.ax2;

    // Entries from an earlier set of canvases must go before the new lines are stored under the
    // same keys.
    w.lines.clear();
    // Lines that start empty are one point at the origin until the plots fill them.
    const Curve zero = Curve::Zero();
    const double origin[1] = {0};
    auto empty = [&](const QString& key, const LineOptions& opts) {
        w.lines.insert(key, ax1.plot(origin, origin, opts));
    };
    w.scaleTotal = false;

    // Gloss and toner channels are optional; black stands in so that their lines can still be made
    // and found by key.
    const QColor glossColor = w.glossChannel ? channelColor(*w.glossChannel) : QColor(Qt::black);
    const QColor tonerColor = w.tonerChannel ? channelColor(*w.tonerChannel) : QColor(Qt::black);

    empty(QStringLiteral("all"), {.label = QStringLiteral("all"), .color = Qt::black, .width = 0.7});
    empty(QStringLiteral("allgloss"), {.label = QStringLiteral("all+gloss"), .color = glossColor, .width = 0.7});
    // A band of zero height, so the shading exists from the start; the first redraw with gloss
    // replaces it.
    w.shading = ax1.fillBetween(view(zero), view(zero), view(zero), glossColor, 0.1);

    for (const Kanal* ch : w.ac)
        empty(ch->name, {.label = ch->name, .color = channelColor(*ch), .width = 1.2});

    empty(QStringLiteral("Ctpts"), {.label = QStringLiteral("ctrl. pts."), .color = tonerColor,
                                    .style = LineStyle::None, .marker = Marker::Circle});
    empty(QStringLiteral("Toner"), {.label = QStringLiteral("toner"), .color = tonerColor, .width = 1.2});
    empty(QStringLiteral("TonerIdeal3"), {.label = QStringLiteral("rec. toner 3"), .color = namedColor(QStringLiteral("blue")),
                                          .style = LineStyle::Dotted, .width = 1});
    empty(QStringLiteral("Gloss"), {.label = QStringLiteral("gloss"), .color = glossColor, .width = 0.3});

    for (const Kanal* ch : w.ac)
        empty(ch->name + QStringLiteral("_ref"), {.label = ch->name + QStringLiteral("_ref"), .color = channelColor(*ch),
                                                  .style = LineStyle::Dashed, .width = 1.2});

    // The sum is built up with +=, so it has to start from zero or a second call would add to the
    // old total.
    w.ink_amount_all_ref.setZero();
    for (const Kanal* ch : w.ac)
        w.ink_amount_all_ref += ch->amount_ref;

    w.lines.insert(QStringLiteral("all_ref"),
                   ax1.plot(view(w.K), view(w.ink_amount_all_ref),
                            {.label = QStringLiteral("all_ref"), .color = Qt::black, .style = LineStyle::Dashed, .width = 0.7}));
    w.lines.insert(QStringLiteral("Ctpts_ref"),
                   ax1.plot(view(w.KS), view(w.YS),
                            {.label = QStringLiteral("Ctpts_ref"), .color = tonerColor, .style = LineStyle::None,
                             .marker = Marker::Circle, .markerFilled = false}));
    const Curve& tonerRef = w.tonerChannel ? w.tonerChannel->amount_ref : zero;
    w.lines.insert(QStringLiteral("Toner_ref"),
                   ax1.plot(view(w.K), view(tonerRef),
                            {.label = QStringLiteral("Toner_ref"), .color = tonerColor, .style = LineStyle::Dashed, .width = 1.2}));

    // Only the visibility is switched off and the labels stay; showAs makes the lines visible
    // again once there is a toner to draw.
    for (const char* key : {"Ctpts", "Toner", "Ctpts_ref", "Toner_ref"})
        w.line(QLatin1String(key)).setVisible(false);

    for (const Kanal* ch : w.ac) {
        const double x[2] = {ch->Kinf, ch->Kinf};
        // The height of 50 is a starting value; showDensityLimit later stretches the segment to
        // the current top of the y axis.
        const double y[2] = {0, 50};
        w.lines.insert(ch->name + QStringLiteral("_inf"),
                       ax1.plot(x, y, {.label = QStringLiteral("K_inf_") + ch->name, .color = channelColor(*ch),
                                       .style = LineStyle::Dotted, .width = 1.2}));
    }

    ax1.setLegend({.columns = 4, .placement = Placement::UpperLeft, .fontSize = kFontSmall, .textColor = Qt::black});
    ax1.setXLabel(QStringLiteral("K"));
    ax1.setYLabel(QStringLiteral("Ink amount [%]"));
    ax1.setXLim(0, 100);
    ax1.setTitle(QStringLiteral("Ink amount distribution"));
    ax1.setGrid(true);

    w.data_cursor = false;
    // Starts without a point, and the text below starts empty, so the cursor shows nothing until
    // it is given data. Both are marked as overlay, which lets them be drawn over the finished
    // canvas.
    w.crosshair = ax1.plot({}, {}, {.label = QString(), .color = Qt::black, .style = LineStyle::None, .marker = Marker::Plus,
                                    .markerSize = 25, .markerEdgeWidth = 0.7, .overlay = true});
    w.coord_text = ax1.text(0, 0, QString(),
                            {.align = Qt::AlignHCenter | Qt::AlignBottom, .box = true, .boxPad = 0.2,
                             .boxFace = withAlpha(namedColor(QStringLiteral("gray")), 0.05),
                             .boxEdge = withAlpha(namedColor(QStringLiteral("gray")), 0.05), .overlay = true});

    for (const Kanal* ch : w.ac) {
        // K = 130 lies outside the 0 to 100 axis set below, so these lines stay out of view.
        // plot_ansatzfunctions stores its own lines under the same keys for channels with a limit
        // below 100.
        const double x[2] = {130, 130};
        const double y[2] = {0, 1};
        w.lines.insert(ch->name + QStringLiteral("_inf2"),
                       ax2.plot(x, y, {.label = ch->name + QStringLiteral("_inf"), .color = channelColor(*ch),
                                       .style = LineStyle::Dotted, .width = 1.2}));
    }
    ax2.setLegend({.fontSize = kFontSmall});
    ax2.setXLim(0, 100);
    ax2.setTitle(QStringLiteral("Ansatz functions, ") + w.paperName);
    ax2.setXLabel(QStringLiteral("K (blackness)"));
    ax2.setYLabel(QStringLiteral("Ink ansatz functions"), 90);
    ax2.setGrid(true);
}

// Works in a fixed order: hide the channel lines, fill those in use, add toner and gloss, then
// choose the y limit from the amounts and draw the density limits up to it. The limit has to be
// known before the segments are placed, since it is their height.
void _do_plot_ink(PlotWindow& w)
{
    w.plotquad = false;
    Axes& ax1 = *w.ax1;

    // Hiding runs over ac and showing over gcs, so a channel that has dropped out of gcs since the
    // last drawing disappears.
    for (const Kanal* ch : w.ac) {
        hideFromLegend(w.line(ch->name));
        hideFromLegend(w.line(ch->name + QStringLiteral("_inf")));
    }
    for (const Kanal* ch : w.gcs) {
        Line& line = w.line(ch->name);
        line.setData(view(w.K), view(ch->amount));
        showAs(line, ch->name);
    }

    w.line(QStringLiteral("all")).setData(view(w.K), view(w.ink_amount_all));
    // The total without gloss is stored first; the gloss branch below overwrites it only when
    // gloss is really drawn.
    w.inkALL = w.ink_amount_all;

    // Without a toner channel there is no toner to draw.
    const bool toner = w.tonerChannel && w.tonerdefined;
    if (w.Toner == 1 && toner) {
        setTonerLines(w, QStringLiteral("Ctpts"), QStringLiteral("Toner"), QStringLiteral("ctrl. pts."),
                      QStringLiteral("toner"));
        Line& ideal = w.line(QStringLiteral("TonerIdeal3"));
        ideal.setData(view(w.K), view(w.toner3amount));
        showAs(ideal, QStringLiteral("rec. toner"));
    }
    // The automatic toner has a curve but no control points, so only the Toner line is filled
    // here.
    if (w.Autotoner == 1 && toner) {
        Line& curve = w.line(QStringLiteral("Toner"));
        curve.setData(view(w.K), view(w.tonerChannel->amount));
        curve.setColor(channelColor(*w.tonerChannel));
        showAs(curve, QStringLiteral("toner"));
    }

    if (w.Gloss == 1 && w.glossdefined && w.glossChannel) {
        const QColor color = channelColor(*w.glossChannel);
        Line& gloss = w.line(QStringLiteral("Gloss"));
        gloss.setData(view(w.K), view(w.glossChannel->amount));
        gloss.setColor(color);
        showAs(gloss, QStringLiteral("gloss"));
        // Must come before allgloss gets its data, which is this sum, and before the y limit is
        // chosen from inkALL.
        w.inkALL = w.ink_amount_all + w.glossChannel->amount;
        Line& allgloss = w.line(QStringLiteral("allgloss"));
        allgloss.setData(view(w.K), view(w.inkALL));
        // A quad view hides it; with the program's curves back the total with gloss shows.
        allgloss.setColor(color);
        showAs(allgloss, QStringLiteral("all+gloss"));
        // The old band is taken off first; otherwise each redraw would lay another translucent
        // band on top and the shade would darken.
        if (w.shading) {
            ax1.remove(w.shading);
            w.shading = nullptr;
        }
        // The band is bounded by the data the two lines hold, so both must already have received
        // the current curves.
        const Line& all = w.line(QStringLiteral("all"));
        w.shading = ax1.fillBetween(all.xData(), all.yData(), allgloss.yData(), color, 0.1);
    }

    // The largest amount of the gray channels; a NaN amount makes the top NaN, which falls
    // back to 100 below.
    double Ylim = 0;
    for (const Kanal* ch : w.gcs) {
        const double top = numerics::largest(numerics::view(ch->amount));
        // Once Ylim is NaN, top > Ylim is false for the channels that follow, so the NaN lasts to
        // the end of the loop.
        Ylim = top > Ylim || std::isnan(top) ? top : Ylim;
    }
    // Caps the channel scale: a largest amount of 130 gives 100, while 64 stays 64. A NaN fails
    // the comparison and passes through to the check below.
    Ylim = 100 < Ylim ? 100 : Ylim;
    if (w.scaleTotal) {
        const double top = numerics::largest(numerics::view(w.inkALL));
        // Replaces the channel limit altogether: a total of 260 gives 200, and 150 stays 150. NaN
        // is kept here too.
        Ylim = 200 < top ? 200 : top;
    }
    // No gray channel, nothing laid or a NaN among the amounts: still a usable axis.
    if (!(std::isfinite(Ylim) && Ylim > 0))
        Ylim = 100;
    ax1.setYLim(0, Ylim);

    // In another mode the limits hidden above stay hidden, and the axis label and legend remain as
    // they were.
    if (w.mode == QLatin1String("positive") || w.mode == QLatin1String("negative")) {
        for (const Kanal* ch : w.gcs)
            if (ch->Kinf < 100)
                showDensityLimit(w, *ch, Ylim);
        if (w.mode == QLatin1String("positive")) {
            // The toner's limit is drawn in positive mode only, and whether or not a toner curve
            // is shown.
            if (w.tonerChannel && w.tonerChannel->Kinf < 100)
                showDensityLimit(w, *w.tonerChannel, Ylim);
            ax1.setXLabel(QStringLiteral("K"));
        } else {
            ax1.setXLabel(negativeToneLabel());
        }
        ax1.setLegend(inkLegend(w.mode, Placement::UpperLeft));
    }

    ax1.setTitle(QStringLiteral("Ink distribution (method: ") + w.method + QStringLiteral(", target: ") + w.target
                 + QStringLiteral(")\n") + w.paperName + QStringLiteral(", ") + w.inkName);
    w.canvas1->requestRedraw();
}

// Freezes the current curves as dashed lines for comparison. The channels are hidden and refilled
// as in _do_plot_ink, but under the _ref keys, so later redraws of the ink plot leave them alone.
void _do_plot_ink_reference(PlotWindow& w)
{
    for (const Kanal* ch : w.ac)
        hideFromLegend(w.line(ch->name + QStringLiteral("_ref")));
    for (const Kanal* ch : w.gcs) {
        Line& line = w.line(ch->name + QStringLiteral("_ref"));
        line.setData(view(w.K), view(ch->amount));
        showAs(line, ch->name + QStringLiteral("_ref"));
    }
    // Fed from ink_amount_all, so the reference total leaves out the gloss even when the ink plot
    // shows it.
    w.line(QStringLiteral("all_ref")).setData(view(w.K), view(w.ink_amount_all));
    if (w.Toner == 1 && w.tonerdefined && w.tonerChannel)
        setTonerLines(w, QStringLiteral("Ctpts_ref"), QStringLiteral("Toner_ref"), QStringLiteral("Ctpts_ref"),
                      QStringLiteral("Toner_ref"));
    if (w.mode == QLatin1String("positive") || w.mode == QLatin1String("negative"))
        w.ax1->setLegend(inkLegend(w.mode, Placement::UpperCenter));
    w.ax1->relimAutoscale();
    w.canvas1->requestRedraw();
}

// Borrows the channel lines and the "all" line for the quad file's curves; _do_plot_ink puts the
// program's own data back into them.
void draw_quad(PlotWindow& w)
{
    Axes& ax1 = *w.ax1;
    for (const Kanal* ch : w.ac) {
        hideFromLegend(w.line(ch->name));
        hideFromLegend(w.line(ch->name + QStringLiteral("_inf")));
    }
    for (const char* key : {"Ctpts", "Toner", "TonerIdeal3", "Gloss", "allgloss"})
        hideFromLegend(w.line(QLatin1String(key)));
    // The band belongs to the program's curves and would otherwise stay behind the quad file's.
    // The pointer is cleared so that the next gloss drawing does not remove it twice.
    if (w.shading) {
        ax1.remove(w.shading);
        w.shading = nullptr;
    }
    // Names and curves are matched by position, so the shorter list decides: 8 names with 6 curves
    // draw at most 6.
    const size_t count = std::min<size_t>(w.quad_names.size(), w.quad_curves.size());
    for (size_t i = 0; i < count; ++i) {
        const QString& name = w.quad_names[static_cast<qsizetype>(i)];
        // A quad file's channels are the program's own; any other name has no line.
        if (!w.lines.contains(name))
            continue;
        Line& line = w.line(name);
        line.setData(view(w.K), view(w.quad_curves[i]));
        showAs(line, name);
    }
    w.line(QStringLiteral("all")).setData(view(w.K), view(w.quad_total));
    // Both limits are taken as stored, without the caps of 100 and 200 that _do_plot_ink applies.
    ax1.setYLim(0, w.scaleTotal ? w.quad_ymax_total : w.quad_ymax);
    // Any mode but negative counts as positive here, so a quad view gets its legend in every mode.
    ax1.setLegend(inkLegend(w.mode == QLatin1String("negative") ? w.mode : QStringLiteral("positive"), Placement::UpperLeft));
    ax1.setTitle(QStringLiteral("Quad file: ") + QFileInfo(w.qfilename).fileName() + QStringLiteral("\n") + w.paperName + QStringLiteral(", ")
                 + w.inkName);
    w.canvas1->requestRedraw();
}
