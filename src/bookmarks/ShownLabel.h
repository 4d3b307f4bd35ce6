#pragma once
// The text the tree shows for a bookmark's label. The label itself stays as
// it is for the export and the save; only what is drawn and measured is cut.

#include <QString>

// Labels up to this many characters are shown whole; no screen shows more of one line.
inline constexpr int kShownLabelLimit = 1000;

// The label, or for a longer one its start, an ellipsis and its end: from the
// last '#' (the target) on, when that is near the end, else the last
// characters. Never longer than kShownLabelLimit characters.
QString ShownLabel(const QString& label);
