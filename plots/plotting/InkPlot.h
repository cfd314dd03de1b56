#pragma once
// The ink-distribution plot on ax1 and the plot objects both canvases start with.

#include "plotting/PlotWindow.h"

// Makes both canvases with their axes, every line of `lines` with its start style, the
// first gloss shading and the data-cursor objects. The canvases have no parent yet.
void make_plot_objects(PlotWindow& w);

// Redraws the ink plot from the current curves.
void _do_plot_ink(PlotWindow& w);
// Copies the current curves into the reference lines.
void _do_plot_ink_reference(PlotWindow& w);
// Draws the quad file read last (quad_names, quad_curves) on ax1, scaled as scaleTotal says.
void draw_quad(PlotWindow& w);
