#include "sim_file_system.h"

namespace {

// Splits a path into its names, stepping over double-byte characters so
// that a trail byte 0x5C is never taken for a separator.
std::vector<std::string> Names(std::string_view path) {
  std::vector<std::string> names(1);
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (IsLeadByte(c) && i + 1 < path.size()) {
      names.back() += c;
      names.back() += path[++i];
    } else if (c == '\\' || c == '/') {
      names.emplace_back();
    } else {
      names.back() += c;
    }
  }
  return names;
}

std::string Upper(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (IsLeadByte(c) && i + 1 < name.size()) {
      out += c;
      out += name[++i];
      continue;
    }
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

bool IsDrive(std::string_view name) {
  return name.size() == 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

SimFileSystem::SimFileSystem() {
  nodes_["C:"] = Node{"C:", true};
  nodes_["D:"] = Node{"D:", true};
}

std::optional<std::string> SimFileSystem::key(std::string_view path) const {
  if (path.empty()) return std::nullopt;
  // Two leading separators name a network share, which this machine lacks.
  if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
      (path[1] == '\\' || path[1] == '/'))
    return std::nullopt;
  std::vector<std::string> names = Names(path);
  std::vector<std::string> resolved;
  if (IsDrive(names[0])) {
    resolved.push_back(Upper(names[0]));
    names.erase(names.begin());
  } else {
    std::vector<std::string> base = Names(current_);
    resolved.push_back(Upper(base[0]));
    if (names[0].empty()) {
      names.erase(names.begin());  // from the root of the current drive
    } else {
      for (size_t i = 1; i < base.size(); ++i)
        if (!base[i].empty()) resolved.push_back(Upper(base[i]));
    }
  }
  for (const std::string& name : names) {
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (resolved.size() > 1) resolved.pop_back();
      continue;
    }
    resolved.push_back(Upper(name));
  }
  std::string joined;
  for (size_t i = 0; i < resolved.size(); ++i) joined += (i ? "\\" : "") + resolved[i];
  return joined;
}

std::string SimFileSystem::parentKey(const std::string& key) {
  // The last separator that is not the trail byte of a double-byte character.
  size_t cut = std::string::npos;
  for (size_t i = 0; i < key.size(); ++i) {
    if (IsLeadByte(key[i])) ++i;
    else if (key[i] == '\\') cut = i;
  }
  return cut == std::string::npos ? std::string() : key.substr(0, cut);
}

SimFileSystem::Node* SimFileSystem::find(const std::string& key) {
  auto it = nodes_.find(key);
  return it == nodes_.end() ? nullptr : &it->second;
}

const SimFileSystem::Node* SimFileSystem::find(const std::string& key) const {
  auto it = nodes_.find(key);
  return it == nodes_.end() ? nullptr : &it->second;
}

uint64_t SimFileSystem::usedBytes() const {
  uint64_t used = 0;
  for (const auto& [k, node] : nodes_) used += node.data.size();
  return used;
}

bool SimFileSystem::makeFolders(std::string_view path) {
  auto k = key(path);
  if (!k) return false;
  std::string partial;
  for (const std::string& name : Names(*k)) {
    partial += (partial.empty() ? "" : "\\") + name;
    Node* node = find(partial);
    if (node && !node->folder) return false;
    if (!node) {
      if (partial.size() == 2 && partial[1] == ':') return false;  // no such drive
      nodes_[partial] = Node{name, true};
    }
  }
  return true;
}

bool SimFileSystem::putFile(std::string_view path, std::vector<uint8_t> bytes) {
  auto k = key(path);
  if (!k || !makeFolders(parentKey(*k))) return false;
  Node& node = nodes_[*k];
  if (node.folder) return false;
  node.name = Names(*k).back();
  node.data = std::move(bytes);
  return true;
}

std::optional<std::vector<uint8_t>> SimFileSystem::readFile(std::string_view path) const {
  auto k = key(path);
  const Node* node = k ? find(*k) : nullptr;
  if (!node || node->folder) return std::nullopt;
  return node->data;
}

bool SimFileSystem::isFile(std::string_view path) const {
  auto k = key(path);
  const Node* node = k ? find(*k) : nullptr;
  return node && !node->folder;
}

bool SimFileSystem::refusesCreate(std::string_view path) const {
  auto k = key(path);
  const Node* node = k ? find(*k) : nullptr;
  return node && !node->folder && (node->readOnly || node->hidden);
}

bool SimFileSystem::isFolder(std::string_view path) const {
  auto k = key(path);
  const Node* node = k ? find(*k) : nullptr;
  return node && node->folder;
}

bool SimFileSystem::setFlag(std::string_view path, bool Node::*flag, bool value) {
  auto k = key(path);
  Node* node = k ? find(*k) : nullptr;
  if (!node) return false;
  node->*flag = value;
  return true;
}

bool SimFileSystem::setReadOnly(std::string_view path, bool readOnly) {
  return setFlag(path, &Node::readOnly, readOnly);
}

bool SimFileSystem::setHidden(std::string_view path, bool hidden) {
  return setFlag(path, &Node::hidden, hidden);
}

bool SimFileSystem::holdOpen(std::string_view path, bool held) {
  return setFlag(path, &Node::heldByOther, held);
}

std::vector<Text> SimFileSystem::list(std::string_view folder) const {
  std::vector<Text> out;
  auto k = key(folder);
  if (!k) return out;
  const std::string prefix = *k + "\\";
  for (const auto& [path, node] : nodes_)
    if (path.rfind(prefix, 0) == 0) out.push_back(path);
  return out;
}

SimFileSystem::OpenResult SimFileSystem::openForWriting(std::string_view path, int* handle) {
  auto k = key(path);
  if (!k || k->find('\\') == std::string::npos) return OpenResult::BadPath;
  const Node* parent = find(parentKey(*k));
  if (!parent || !parent->folder) return OpenResult::NoFolder;
  Node* node = find(*k);
  if (node) {
    if (node->folder) return OpenResult::Denied;
    if (node->heldByOther || node->openHandles > 0) return OpenResult::InUse;
    // Replacing a read-only or hidden file with a normal one is refused.
    if (node->readOnly || node->hidden) return OpenResult::Denied;
  } else {
    node = &nodes_[*k];
    node->name = Names(*k).back();
  }
  node->data.clear();
  ++node->openHandles;
  *handle = nextHandle_++;
  handles_[*handle] = *k;
  return OpenResult::Ok;
}

size_t SimFileSystem::write(int handle, const uint8_t* data, size_t size) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return 0;
  Node* node = find(it->second);
  if (!node) return 0;
  const uint64_t used = usedBytes();
  const uint64_t room = capacity_ > used ? capacity_ - used : 0;
  const size_t written = room < size ? static_cast<size_t>(room) : size;
  node->data.insert(node->data.end(), data, data + written);
  return written;
}

void SimFileSystem::close(int handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return;
  if (Node* node = find(it->second)) --node->openHandles;
  handles_.erase(it);
}

bool SimFileSystem::createFolder(std::string_view path) {
  auto k = key(path);
  if (!k || k->find('\\') == std::string::npos) return false;
  const Node* parent = find(parentKey(*k));
  if (!parent || !parent->folder || find(*k)) return false;
  nodes_[*k] = Node{Names(*k).back(), true};
  return true;
}

bool SimFileSystem::remove(std::string_view path) {
  auto k = key(path);
  if (!k || !find(*k)) return false;
  std::erase_if(nodes_, [&](const auto& entry) {
    return entry.first == *k || entry.first.rfind(*k + "\\", 0) == 0;
  });
  return true;
}

FileError SimFileSystem::replace(std::string_view from, std::string_view to) {
  auto fromKey = key(from), toKey = key(to);
  if (!fromKey || !toKey) return FileError::BadPath;
  Node* source = find(*fromKey);
  if (!source || source->folder) return FileError::NotFound;
  if (source->openHandles > 0 || source->heldByOther) return FileError::InUse;
  const Node* parent = find(parentKey(*toKey));
  if (!parent || !parent->folder) return FileError::NoFolder;
  if (*fromKey == *toKey) return FileError::None;
  if (const Node* target = find(*toKey)) {
    if (target->folder || target->readOnly) return FileError::Denied;
    if (target->openHandles > 0 || target->heldByOther) return FileError::InUse;
  }
  Node moved = std::move(*source);
  nodes_.erase(*fromKey);
  moved.name = Names(*toKey).back();
  nodes_[*toKey] = std::move(moved);
  return FileError::None;
}

bool SimFileSystem::deleteFile(std::string_view path) {
  auto k = key(path);
  const Node* node = k ? find(*k) : nullptr;
  if (!node || node->folder || node->readOnly || node->heldByOther || node->openHandles > 0)
    return false;
  nodes_.erase(*k);
  return true;
}
