/*
 * One mutex for the whole process, made on first use.
 */
#include "djvuguard/LibraryFilesLock.h"

std::mutex& LibraryFilesLock() {
    static std::mutex lock;
    return lock;
}
