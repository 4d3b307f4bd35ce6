#include "bookmarks/CraftedBundle.h"

#include <BSByteStream.h>
#include <ByteStream.h>
#include <DjVmDir.h>

#include <filesystem>

#include "support/DjvuFixtures.h"

namespace {

uint32_t BigEndian(const std::string& bytes, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

void PutBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// The directory of a bundle whose names are exactly the pages' names: the library's
// own encoder would first make them valid file names.
std::string DirectoryWithNames(const DJVU::GPList<DJVU::DjVmDir::File>& files, const std::vector<CraftedPage>& pages,
                               int32_t shift) {
    std::string head(1, static_cast<char>(0x81));  // bundled, version 1
    PutBigEndian(head, static_cast<uint32_t>(pages.size()), 2);
    std::string packed;
    for (DJVU::GPosition pos = files; pos; ++pos) PutBigEndian(head, files[pos]->offset + shift, 4);
    for (DJVU::GPosition pos = files; pos; ++pos) PutBigEndian(packed, files[pos]->size, 3);
    // A name equal to the id is left out, as the library's encoder does (its flag 0x80).
    size_t i = 0;
    for (DJVU::GPosition pos = files; pos; ++pos, ++i) {
        const bool hasName = pages[i].name != std::string(files[pos]->get_load_name());
        packed += static_cast<char>((hasName ? 0x80 : 0) | DJVU::DjVmDir::File::PAGE);
    }
    i = 0;
    for (DJVU::GPosition pos = files; pos; ++pos, ++i) {
        packed += std::string(files[pos]->get_load_name()) + '\0';
        if (pages[i].name != std::string(files[pos]->get_load_name())) packed += pages[i].name + '\0';
    }
    const GP<DJVU::ByteStream> compressed = DJVU::ByteStream::create();
    {
        const GP<DJVU::ByteStream> bzz = DJVU::BSByteStream::create(compressed, 50);
        bzz->writall(packed.data(), packed.size());
    }
    const DJVU::TArray<char> data = compressed->get_data();
    return head + std::string(static_cast<const char*>(data), data.size());
}

}  // namespace

bool MakeBundleWithPages(const std::string& path, const std::vector<CraftedPage>& pages) {
    // A bundle of plain names first, its ids the names of its page files, then its directory replaced.
    const std::string folder = std::filesystem::path(path).parent_path().string() + "/.crafted";
    std::filesystem::create_directories(folder);
    std::vector<std::string> arguments{"-c", path};
    const std::string made = folder + "/made.djvu";  // short: the tools add to its name
    for (const CraftedPage& crafted : pages) {
        const std::string page = folder + "/" + crafted.id;
        if (!fixtures::MakeDjvuDocument(made, {1, ""})) return false;
        std::filesystem::rename(made, page);
        arguments.push_back(page);
    }
    const bool bundled = fixtures::RunTool("djvm", arguments).exitCode == 0;
    std::filesystem::remove_all(folder);
    if (!bundled) return false;

    const std::string bundle = fixtures::ReadFileBytes(path);
    if (bundle.compare(0, 8, "AT&TFORM") != 0 || bundle.compare(12, 8, "DJVMDIRM") != 0) return false;
    const uint32_t oldLength = BigEndian(bundle, 20);
    const GP<DJVU::DjVmDir> dir = DJVU::DjVmDir::create();
    dir->decode(DJVU::ByteStream::create(bundle.data() + 24, oldLength));
    const DJVU::GPList<DJVU::DjVmDir::File> files = dir->get_files_list();
    if (files.size() != static_cast<int>(pages.size())) return false;

    const size_t oldEnd = 24 + oldLength + (oldLength & 1);
    // The components move by as much as the directory grows; the offsets are
    // not compressed, so they do not change its length.
    const std::string sized = DirectoryWithNames(files, pages, 0);
    const int32_t shift = static_cast<int32_t>(24 + sized.size() + (sized.size() & 1)) - static_cast<int32_t>(oldEnd);
    const std::string directory = DirectoryWithNames(files, pages, shift);
    std::string out = "AT&TFORM";
    const std::string rest = bundle.substr(oldEnd);
    const std::string padding(directory.size() & 1, '\0');
    PutBigEndian(out, static_cast<uint32_t>(4 + 8 + directory.size() + padding.size() + rest.size()), 4);
    out += "DJVMDIRM";
    PutBigEndian(out, static_cast<uint32_t>(directory.size()), 4);
    out += directory + padding + rest;
    fixtures::WriteFileBytes(path, out);
    return true;
}

bool MakeBundleWithPageNames(const std::string& path, const std::vector<std::string>& names) {
    std::vector<CraftedPage> pages;
    for (size_t i = 0; i < names.size(); ++i) pages.push_back({"page" + std::to_string(i) + ".djvu", names[i]});
    return MakeBundleWithPages(path, pages);
}
