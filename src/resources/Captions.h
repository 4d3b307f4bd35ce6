#pragma once
// Captions of the program's message boxes.

inline constexpr char kAppTitle[] = "Quillfern";
inline constexpr char kViewerCaption[] = "Djvu Lumenpane";
