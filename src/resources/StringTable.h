#pragma once
// Texts of the string table that are not command prompts.

inline constexpr char kIdleMessage[] = "ready";
// Window title, document name, new-document type, filter name, filter
// extension, file-type id and file-type name of the single document.
inline constexpr char kDocTemplate[] = "Quillfern\n\nQuilfe\n\n\nQuillfern.Document\nQuilfe Document";
inline constexpr char kUntitledName[] = "Untitled";
inline constexpr char kProfileCompany[] = "Local AppWizard-Generated Applications";
inline constexpr char kClearAllQuestion[] = "Are you sure to delete all bookmark ?";
inline constexpr char kRootBookmarkLabel[] = "My Bookmark";
