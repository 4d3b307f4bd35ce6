#include "viewer/DocumentFiles.h"

#include <ByteStream.h>
#include <DjVmDir.h>
#include <GException.h>

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "viewer/IffReader.h"

namespace {

// Include chunks name a component in a few bytes; a longer one names none.
constexpr uint32_t kMaxIncludeBytes = 4096;
// A directory of 65535 components with long names stays well below this.
constexpr uint32_t kMaxDirectoryBytes = 16u << 20;

// An include chunk's text without the line ends and blanks around the name.
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A name of a file in the document's own folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// One component: a form in one of the document's files.
struct Component {
    const FileBytes* file = nullptr;
    uint64_t offset = 0;
    std::string Key() const { return file->Identity() + "@" + std::to_string(offset); }
};

// The document's components and the includes between them, walked for a
// circle. Names are looked up as the library looks them up: in the
// directory by identifier and then by name, or without a directory as
// files beside the document.
class IncludeGraph {
public:
    IncludeGraph(std::string folder, std::unique_ptr<FileBytes> main)
        : m_folder(std::move(folder)), m_main(main.get()) {
        m_files.push_back(std::move(main));
    }

    bool Safe() {
        const std::optional<IffForm> top = ReadIffForm(*m_main, FirstFormOffset(*m_main));
        if (!top) return true;
        std::vector<Component> starts;
        if (top->type == "DJVM") {
            // A document without a directory is of an older kind, which the library reads by itself.
            if (!ReadDirectory(*top)) return m_safe;
            for (const Entry& entry : m_entries)
                if (entry.component) starts.push_back(*entry.component);
        } else {
            starts.push_back(Component{m_main, FirstFormOffset(*m_main)});
        }
        const bool circle = HasCircle(starts);
        return m_safe && !circle;
    }

private:
    struct Entry {
        std::string id;
        std::string name;
        std::optional<Component> component;
    };

    // The directory's entries and where their components are; false without a directory.
    bool ReadDirectory(const IffForm& top) {
        const IffChunk* directory = nullptr;
        for (const IffChunk& chunk : top.chunks)
            if (chunk.id == "DIRM") {
                directory = &chunk;
                break;
            }
        std::string bytes;
        if (!directory || directory->size > kMaxDirectoryBytes || !m_main->Read(directory->data, directory->size, &bytes) ||
            bytes.empty())
            return false;
        const bool bundled = (uint8_t(bytes[0]) & 0x80) != 0;
        m_hasDirectory = true;
        DJVU::GPList<DJVU::DjVmDir::File> files;
        try {
            const DJVU::GP<DJVU::DjVmDir> decoded = DJVU::DjVmDir::create();
            decoded->decode(DJVU::ByteStream::create(bytes.data(), bytes.size()));
            files = decoded->get_files_list();
        } catch (const DJVU::GException&) {
            return false;
        } catch (const std::exception&) {
            return false;
        }
        for (DJVU::GPosition pos = files; pos; ++pos) {
            const DJVU::GP<DJVU::DjVmDir::File>& file = files[pos];
            Entry entry{static_cast<const char*>(file->get_load_name()), static_cast<const char*>(file->get_save_name()),
                        std::nullopt};
            if (bundled) {
                if (file->offset > 0) entry.component = Component{m_main, static_cast<uint64_t>(file->offset)};
            } else if (!IsPlainName(entry.name)) {
                // Only files beside the document are read.
                m_safe = false;
            } else {
                entry.component = FileComponent(entry.name);
            }
            // The first of equal names is the one found.
            m_entryById.emplace(entry.id, m_entries.size());
            m_entryByName.emplace(entry.name, m_entries.size());
            m_entries.push_back(std::move(entry));
        }
        return true;
    }

    // The form at the start of the file of that name beside the document;
    // none when there is no such file (a file that is not regular makes the
    // document unsafe).
    std::optional<Component> FileComponent(const std::string& name) {
        std::unique_ptr<FileBytes> file;
        switch (FileBytes::Open(m_folder + "/" + name, &file)) {
        case FileBytes::Kind::Missing:
            return std::nullopt;
        case FileBytes::Kind::NotRegular:
            m_safe = false;
            return std::nullopt;
        case FileBytes::Kind::Regular:
            break;
        }
        const FileBytes* opened = file.get();
        m_files.push_back(std::move(file));
        return Component{opened, FirstFormOffset(*opened)};
    }

    // The component that an include chunk's text names, if any.
    std::optional<Component> Resolve(const std::string& id) {
        if (m_hasDirectory) {
            for (const auto* index : {&m_entryById, &m_entryByName})
                if (const auto found = index->find(id); found != index->end()) return m_entries[found->second].component;
            return std::nullopt;
        }
        if (!IsPlainName(id)) return std::nullopt;
        if (const auto known = m_byName.find(id); known != m_byName.end()) return known->second;
        return m_byName[id] = FileComponent(id);
    }

    std::vector<Component> Includes(const Component& component) {
        std::vector<Component> included;
        const std::optional<IffForm> form = ReadIffForm(*component.file, component.offset);
        if (!form) return included;
        for (const IffChunk& chunk : form->chunks) {
            std::string text;
            if (chunk.id != "INCL" || chunk.size > kMaxIncludeBytes || !component.file->Read(chunk.data, chunk.size, &text))
                continue;
            if (const std::optional<Component> target = Resolve(Trimmed(text))) included.push_back(*target);
        }
        return included;
    }

    // Depth first from every start, with a stack of its own: a chain of
    // includes as long as the directory allows needs no deeper recursion.
    bool HasCircle(const std::vector<Component>& starts) {
        enum class State { Open, Done };
        std::map<std::string, State> states;
        struct Step {
            std::string key;
            std::vector<Component> next;
            size_t done = 0;
        };
        for (const Component& start : starts) {
            if (states.count(start.Key())) continue;
            std::vector<Step> path;
            path.push_back(Step{start.Key(), Includes(start)});
            states[start.Key()] = State::Open;
            while (!path.empty()) {
                Step& step = path.back();
                if (step.done == step.next.size()) {
                    states[step.key] = State::Done;
                    path.pop_back();
                    continue;
                }
                const Component next = step.next[step.done++];
                const std::string key = next.Key();
                const auto seen = states.find(key);
                if (seen != states.end()) {
                    if (seen->second == State::Open) return true;
                    continue;
                }
                states[key] = State::Open;
                path.push_back(Step{key, Includes(next)});
            }
        }
        return false;
    }

    std::string m_folder;
    const FileBytes* m_main;
    std::vector<std::unique_ptr<FileBytes>> m_files;
    std::vector<Entry> m_entries;
    bool m_hasDirectory = false;
    std::map<std::string, size_t> m_entryById;
    std::map<std::string, size_t> m_entryByName;
    std::map<std::string, std::optional<Component>> m_byName;
    bool m_safe = true;
};

}  // namespace

bool DocumentFilesAreSafe(const std::string& path) {
    std::unique_ptr<FileBytes> main;
    switch (FileBytes::Open(path, &main)) {
    case FileBytes::Kind::Missing:
        return true;
    case FileBytes::Kind::NotRegular:
        return false;
    case FileBytes::Kind::Regular:
        break;
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return IncludeGraph(folder, std::move(main)).Safe();
}
