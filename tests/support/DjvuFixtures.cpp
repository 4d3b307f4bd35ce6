/*
 * Builds small DjVu documents for tests by drawing PBM or PPM pictures and passing them to the
 * library's command-line tools (cjb2 or c44, then djvm, djvmcvt and djvused) through Spawn. It
 * also reads documents back through djvused and djvudump. Everything it writes lies under one
 * folder per test process, made on first use and removed by RemoveProcessTestFolder. Tool failures
 * become test failures through Succeeded, so callers only see false.
 */
#include "support/DjvuFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>
#include <fstream>
#include <sstream>

namespace fixtures {

namespace {


// Page 7 gives "p0007.djvu"; numbers above 9999 take more digits.
std::string PageName(int page) {
    char name[32];
    std::snprintf(name, sizeof name, "p%04d.djvu", page);
    return name;
}

// A bilevel page: a frame and a bar whose place depends on the page number.
std::string BilevelImage(int page, int width, int height) {
    std::ostringstream pbm;
    pbm << "P1\n" << width << ' ' << height << '\n';
    // The bar's column moves 7 pixels a page, wrapping at the width: page 3 at width 64 puts it at
    // column 21.
    const int bar = (page * 7) % width;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // In ASCII PBM a 1 is black: the frame, the bar and a half-width row at page % height.
            pbm << ((frame || x == bar || (y == page % height && x < width / 2)) ? "1 " : "0 ");
        }
        pbm << '\n';
    }
    return pbm.str();
}

// A colour page: gradients tinted by the page number.
std::string ColourImage(int page, int width, int height) {
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red rises across the page and green down it, both from 0 to 255; max(1, ...) keeps a
            // 1-pixel size from dividing by zero. Blue is page * 53 mod 256, so page 2 gives 106.
            ppm += static_cast<char>((x * 255) / std::max(1, width - 1));
            ppm += static_cast<char>((y * 255) / std::max(1, height - 1));
            ppm += static_cast<char>((page * 53) % 256);
        }
    return ppm;
}

bool Succeeded(const std::string& program, const ToolResult& result) {
    if (result.exitCode == 0) return true;
    ADD_FAILURE() << program << " failed (" << result.exitCode << "): " << result.errors;
    return false;
}

}  // namespace

namespace {

// Everything one test process writes lies in one folder.
std::filesystem::path ProcessTestRoot() {
    // Made once per process: QF_TEST_TMP when set and not empty, otherwise the system temporary
    // folder, with the process id in the name; leftovers under that name are removed first.
    static const std::filesystem::path root = [] {
        const char* base = std::getenv("QF_TEST_TMP");
        std::filesystem::path path =
            std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().string()) /
            ("quillfern-tests." + std::to_string(getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }();
    return root;
}

}  // namespace

void RemoveProcessTestFolder() {
    if (std::getenv("QF_KEEP_TEST_FILES")) return;
    // The error code keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(ProcessTestRoot(), ignored);
}

std::string FreshTestFolder(const std::string& name) {
    const std::filesystem::path folder = ProcessTestRoot() / name;
    // Clears whatever an earlier test left under the same name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string SampleDocument(const std::string& fileName) { return std::string(QF_SAMPLE_DOC_DIR) + "/" + fileName; }

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    SpawnRequest request;
    request.argv.push_back(program);
    request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
    return Spawn(request);
}

std::string MakeIndirectDjvuDocument(const std::string& folder, const DjvuDocRecipe& recipe) {
    const std::string bundle = folder + "/bundle.djvu";
    EXPECT_TRUE(MakeDjvuDocument(bundle, recipe));
    const std::string files = folder + "/files";
    std::filesystem::create_directories(files);
    EXPECT_EQ(RunTool("djvmcvt", {"-i", bundle, files, "index.djvu"}).exitCode, 0);
    return files + "/index.djvu";
}

bool MakeDjvuDocument(const std::string& path, const DjvuDocRecipe& recipe) {
    const std::filesystem::path work = std::filesystem::path(path).parent_path() /
                                       (std::filesystem::path(path).filename().string() + ".pages");
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::vector<std::string> pages;
    for (int page = 1; page <= recipe.pages; ++page) {
        const std::string image = (work / ("image" + std::to_string(page))).string();
        const std::string output = (work / PageName(page)).string();
        WriteFileBytes(image, recipe.colour ? ColourImage(page, recipe.width, recipe.height)
                                          : BilevelImage(page, recipe.width, recipe.height));
        const std::string encoder = recipe.colour ? "c44" : "cjb2";
        if (!Succeeded(encoder, RunTool(encoder, {image, output}))) return false;
        pages.push_back(output);
    }
    // The old document is removed first, because copy_file fails when the target exists.
    std::filesystem::remove(path);
    // One page is copied as it is, so that document is a single page with no bundle.
    if (recipe.pages == 1) {
        std::filesystem::copy_file(pages.front(), path);
    } else {
        std::vector<std::string> arguments{"-c", path};
        arguments.insert(arguments.end(), pages.begin(), pages.end());
        if (!Succeeded("djvm", RunTool("djvm", arguments))) return false;
    }
    // djvused -s saves the outline into the document in place.
    if (!recipe.outline.empty()) {
        const std::string outlineFile = (work / "outline.txt").string();
        WriteFileBytes(outlineFile, recipe.outline);
        if (!Succeeded("djvused", RunTool("djvused", {"-s", "-e", "set-outline " + outlineFile, path}))) return false;
    }
    std::filesystem::remove_all(work);
    return true;
}

std::string PrintOutline(const std::string& path) { return RunTool("djvused", {"-u", "-e", "print-outline", path}).output; }

int PageCountOf(const std::string& path) {
    const ToolResult result = RunTool("djvused", {"-e", "n", path});
    // -1 when djvused fails; otherwise the number it prints.
    return result.exitCode == 0 ? std::atoi(result.output.c_str()) : -1;
}

std::vector<std::string> TopLevelChunks(const std::string& path) {
    std::istringstream dump(RunTool("djvudump", {path}).output);
    std::vector<std::string> chunks;
    std::string line;
    while (std::getline(dump, line)) {
        // The top FORM is indented by two blanks, its direct chunks by four.
        if (line.size() > 4 && line.compare(0, 4, "    ") == 0 && line[4] != ' ')
            chunks.push_back(line.substr(4, line.find(' ', 4) - 4));
    }
    return chunks;
}

std::string ReadFileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fixtures
