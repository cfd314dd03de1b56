#pragma once
// How every spin box of the program takes and shows its value.

class QDoubleSpinBox;
class QSpinBox;

// A typed value arrives whole: the box takes what the user types when Enter is pressed or
// the box loses focus, not keystroke by keystroke (a first digit would be clamped and
// written back before the second arrives). Its arrows, the wheel and code still change it
// at once. Every keystroke of a number is taken, also where the number leaves the range or
// has more decimals than the box shows; what arrives is then the nearest value the box
// allows ("250" in a box of 1..200 arrives as 200, not as the 25 a refused last key would
// leave). A text that is no number (empty, a lone sign) leaves the value as it was. The
// box is kept at least as wide as its widest value (widestValueWidth), and with `exact`
// exactly as wide, whatever font and style it is given later. Calling it again on the same
// box changes nothing.
void settleSpinBox(QDoubleSpinBox& box, bool exact = false);
// The same for a box of whole numbers, whose width its layout leaves to Qt.
void settleSpinBox(QSpinBox& box);

// The width in which `box` shows the widest text of its range at its decimals, prefix and
// suffix included, with its frame, padding and buttons, in its current font and style.
int widestValueWidth(const QDoubleSpinBox& box);

// The value that `box` can show (its decimals, its range) nearest to neighbour + side*gap
// and at least `gap` from `neighbour` on the side `side` (+1 above, -1 below), so that a
// value clamped beside a neighbour is the value the box shows. Where the box can show no
// such value, neighbour + side*gap itself.
double showableBeside(const QDoubleSpinBox& box, double neighbour, double gap, int side);
