#pragma once
// Every file below a folder with its bytes, to show that nothing changed.

#include <map>
#include <string>

std::map<std::string, std::string> Snapshot(const std::string& folder);
