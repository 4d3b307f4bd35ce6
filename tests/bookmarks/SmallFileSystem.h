#pragma once
// A small file system of its own for a test: a tmpfs mounted in a child
// process's own mount namespace, so that a full disk can be met for real.

#include <cstddef>
#include <functional>
#include <string>

// Runs `body` in a child process: its exit code, or 128 + the signal that ended it.
int RunInChild(const std::function<int()>& body);

// Exit code of RunOnSmallFileSystem when no such file system can be made here.
inline constexpr int kNoSmallFileSystem = 77;

// Runs `body` in a child process in which `folder` is a new file system of
// `bytes` ("64k"); its result, or kNoSmallFileSystem.
int RunOnSmallFileSystem(const std::string& folder, const char* bytes, const std::function<int()>& body);

// Fills the file system of `folder` to the last `spare` bytes.
bool FillLeaving(const std::string& folder, size_t spare);
