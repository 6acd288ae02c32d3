/*
 * Keeps every file, folder and link as a node in one map, keyed by an upper-case path such as
 * "C:\A\B", and turns each path the program gives into such a key before looking anything up.
 * lexicalKey builds the key from the names alone, taking in the drive or current folder, dropping
 * "." and "..", and refusing forbidden characters. resolve then follows links on the way: key
 * follows a link at the last name too, while nameKey leaves it. Open files are numbered handles
 * that store the key they reached and whether they read. Opening raises a count on the node and
 * close lowers it, and those counts, the held-open flags and folder holds are what refuse writing,
 * replacing, deleting and renaming.
 */
#include "sim_file_system.h"

#include <algorithm>

namespace {

// Splits a path into its names, stepping over double-byte characters so
// that a trail byte 0x5C is never taken for a separator.
std::vector<std::string> Names(std::string_view path) {
  // Starts with one empty name, so a leading separator gives an empty first name and a trailing
  // one an empty last name: "\A" gives {"", "A"} and "C:\A\" gives {"C:", "A", ""}.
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

// Only ASCII letters are raised; both bytes of a double-byte character are copied unchanged, so a
// trail byte in the a-z range is left alone.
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

// Only a letter followed by a colon, with nothing after it, is a drive: "C:" is one, "C:x" is not.
bool IsDrive(std::string_view name) {
  return name.size() == 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

// Only these two drives exist, and makeFolders makes no other; a drive's root is a folder node
// whose key has no separator.
SimFileSystem::SimFileSystem() {
  nodes_["C:"] = Node{"C:", true};
  nodes_["D:"] = Node{"D:", true};
}

std::optional<std::string> SimFileSystem::key(std::string_view path) const {
  std::optional<std::string> lexical = lexicalKey(path);
  return lexical ? resolve(std::move(*lexical), true) : std::nullopt;
}

std::optional<std::string> SimFileSystem::nameKey(std::string_view path) const {
  std::optional<std::string> lexical = lexicalKey(path);
  return lexical ? resolve(std::move(*lexical), false) : std::nullopt;
}

std::optional<std::string> SimFileSystem::resolve(std::string key, bool followLast) const {
  // As Windows does: ".." is taken by the names, then every link on the way
  // is followed; a chain this long is a loop.
  for (int hops = 0; hops < 32; ++hops) {
    // Each pass builds the prefixes from the drive down. At the first link found, the remaining
    // names are added to its target and the next pass starts on that key: with C:\A leading to
    // D:\B, C:\A\X becomes D:\B\X, which is then searched in turn.
    const std::vector<std::string> names = Names(key);
    std::string prefix;
    std::optional<std::string> followed;
    for (size_t i = 0; i < names.size() && !followed; ++i) {
      prefix += (i ? "\\" : "") + names[i];
      const Node* node = find(prefix);
      // With followLast false the last name's own link is passed over, which is how nameKey
      // reaches a link itself rather than its target.
      if (!node || !node->link || (i + 1 == names.size() && !followLast)) continue;
      followed = *node->link;
      for (size_t j = i + 1; j < names.size(); ++j) *followed += "\\" + names[j];
    }
    if (!followed) return key;
    key = std::move(*followed);
  }
  // Thirty-two rewrites without settling give nothing, as a loop would.
  return std::nullopt;
}

std::optional<std::string> SimFileSystem::lexicalKey(std::string_view path) const {
  if (path.empty()) return std::nullopt;
  // Two leading separators name a network share, which this machine lacks.
  if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
      (path[1] == '\\' || path[1] == '/'))
    return std::nullopt;
  std::vector<std::string> names = Names(path);
  std::vector<std::string> resolved;
  // A first name that is a drive starts the key; otherwise the current folder's drive does, and
  // its folders too unless the path began with a separator. With the current folder "C:\Tmp",
  // "x\..\y" gives "C:\TMP\Y" and "\y" gives "C:\Y"; "C:x" is taken as relative and then refused
  // for its colon.
  if (IsDrive(names[0])) {
    resolved.push_back(Upper(names[0]));
    names.erase(names.begin());
  } else {
    std::vector<std::string> base = Names(current_);
    resolved.push_back(Upper(base[0]));
    if (names[0].empty()) {
      names.erase(names.begin());  // from the root of the current drive
    } else {
      // Empty names from a trailing or doubled separator in the current folder are skipped.
      for (size_t i = 1; i < base.size(); ++i)
        if (!base[i].empty()) resolved.push_back(Upper(base[i]));
    }
  }
  for (const std::string& name : names) {
    // Characters that no file name may hold (a trail byte is no character).
    for (size_t i = 0; i < name.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(name[i]);
      if (IsLeadByte(c)) {
        ++i;
        continue;
      }
      // Checked before "." and ".." are taken out, so any name with a colon, such as "a:b", makes
      // the whole path fail.
      if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
        return std::nullopt;
    }
    // Empty names from doubled or trailing separators are dropped, so such paths give the same key
    // as with single separators.
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // A ".." at the drive stays there: "C:\.." is "C:".
      if (resolved.size() > 1) resolved.pop_back();
      continue;
    }
    resolved.push_back(Upper(name));
  }
  std::string joined;
  // The drive alone gives a key without any separator, which callers test for to refuse a drive's
  // root.
  for (size_t i = 0; i < resolved.size(); ++i) joined += (i ? "\\" : "") + resolved[i];
  return joined;
}

std::string SimFileSystem::parentKey(const std::string& key) {
  // By whole characters: a trail byte 0x5C ends no folder name.
  size_t cut = std::string::npos;
  for (size_t i = 0; i < key.size(); ++i) {
    if (IsLeadByte(key[i]) && i + 1 < key.size()) ++i;
    else if (key[i] == '\\') cut = i;
  }
  // No separator, as in a drive's key, gives the empty text, which no node has.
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

// Recounted on each write by adding up every node's bytes; nothing is cached.
uint64_t SimFileSystem::usedBytes() const {
  uint64_t used = 0;
  for (const auto& [k, node] : nodes_) used += node.data.size();
  return used;
}

// Links on the way are followed first, then each prefix of the key becomes a folder where nothing
// stands. A file in the way fails, and folders made before it stay.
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

// Parent folders are made first. Indexing the map adds a plain file node when the key is free,
// while an existing file keeps its marks and only its bytes and name change. The name comes from
// the key, so it is upper case.
bool SimFileSystem::putFile(std::string_view path, std::vector<uint8_t> bytes) {
  auto k = key(path);
  if (!k || !makeFolders(parentKey(*k))) return false;
  Node& node = nodes_[*k];
  if (node.folder) return false;
  node.name = Names(*k).back();
  node.data = std::move(bytes);
  return true;
}

void SimFileSystem::makeFileOnNextWriteOpen(std::string_view path, std::vector<uint8_t> bytes) {
  // Kept by resolved key and taken out by the next openForWriting that reaches the same key; a
  // path that gives no key is dropped.
  if (auto k = key(path)) filesMadeOnOpen_[*k] = std::move(bytes);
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

bool SimFileSystem::isFolder(std::string_view path) const {
  auto k = key(path);
  const Node* node = k ? find(*k) : nullptr;
  return node && node->folder;
}

// A pointer to one of Node's flags picks the mark to set; folders take it too, and links on the
// path are followed.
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

bool SimFileSystem::holdOpen(std::string_view path, bool held, bool sharingAll) {
  // Each kind of holding has its own flag, so releasing with the other `sharingAll` leaves the
  // first in place.
  return setFlag(path, sharingAll ? &Node::heldSharingAll : &Node::heldByOther, held);
}

std::map<std::string, SimFileSystem::Entry> SimFileSystem::snapshot() const {
  std::map<std::string, Entry> all;
  for (const auto& [k, node] : nodes_)
    all[k] = Entry{node.folder, node.data, node.readOnly, node.hidden, node.time, node.link};
  return all;
}

bool SimFileSystem::isReadOnly(std::string_view path) const {
  auto k = key(path);
  const Node* node = k ? find(*k) : nullptr;
  return node && node->readOnly;
}

bool SimFileSystem::isHidden(std::string_view path) const {
  auto k = key(path);
  const Node* node = k ? find(*k) : nullptr;
  return node && node->hidden;
}

std::optional<uint32_t> SimFileSystem::fileTime(std::string_view path) const {
  auto k = key(path);
  const Node* node = k ? find(*k) : nullptr;
  return node && !node->folder ? node->time : std::nullopt;
}

std::vector<Text> SimFileSystem::list(std::string_view folder) const {
  std::vector<Text> out;
  auto k = key(folder);
  if (!k) return out;
  // Matching the prefix with its separator takes in everything at every depth below, leaves out
  // the folder itself and a sibling such as C:\AB of C:\A, and gives keys in map order.
  const std::string prefix = *k + "\\";
  for (const auto& [path, node] : nodes_)
    if (path.rfind(prefix, 0) == 0) out.push_back(path);
  return out;
}

SimFileSystem::OpenResult SimFileSystem::openForWriting(std::string_view path, int* handle,
                                                       bool onlyNew) {
  // The name itself, link or not, is what the race file and the Exists test look at.
  auto k = nameKey(path);
  // A key without a separator is a drive alone, which cannot be a file.
  if (!k || k->find('\\') == std::string::npos) return OpenResult::BadPath;
  // extract takes the pending file out, so it is made only once; putFile gets the given path, so
  // the file lands where links lead.
  if (auto made = filesMadeOnOpen_.extract(*k)) putFile(path, std::move(made.mapped()));
  // A new file is refused any name that is taken, by a link too; an
  // existing one is written where its link leads.
  if (find(*k) && onlyNew) return OpenResult::Exists;
  // A link whose full resolution fails, as in a loop, is BadPath.
  if (const Node* named = find(*k); named && named->link) {
    k = key(path);
    if (!k) return OpenResult::BadPath;
  }
  const Node* parent = find(parentKey(*k));
  if (!parent || !parent->folder) return OpenResult::NoFolder;
  Node* node = find(*k);
  if (node) {
    if (node->folder) return OpenResult::Denied;
    if (node->inUse()) return OpenResult::InUse;
    // Replacing a read-only or hidden file with a normal one is refused.
    if (node->readOnly || node->hidden) return OpenResult::Denied;
  } else {
    node = &nodes_[*k];
    node->name = Names(*k).back();
  }
  // An existing file is emptied and loses its time stamp before any byte is written. Raising
  // openHandles puts it in use, so readers, replace and delete refuse it until close.
  node->data.clear();
  node->time.reset();
  ++node->openHandles;
  *handle = nextHandle_++;
  // Handle numbers start at 1 and are not given out again; the handle keeps the key reached after
  // links, so later writes go there.
  handles_[*handle] = Handle{*k, false};
  return OpenResult::Ok;
}

size_t SimFileSystem::write(int handle, const uint8_t* data, size_t size, OpenResult* error) {
  *error = OpenResult::Ok;
  auto it = handles_.find(handle);
  // Only a handle opened for writing finds its node; an unknown or reading handle gives BadPath
  // and writes nothing.
  Node* node = it == handles_.end() || it->second.reading ? nullptr : find(it->second.key);
  if (!node) {
    *error = OpenResult::BadPath;
    return 0;
  }
  const uint64_t used = usedBytes();
  // Room is what the capacity leaves over all files. With capacity 100, 90 bytes used and 30
  // asked, 10 are written and error stays Ok; the next write finds no room, writes 0 and reports
  // DiskFull.
  const uint64_t room = capacity_ > used ? capacity_ - used : 0;
  const size_t written = room < size ? static_cast<size_t>(room) : size;
  if (written == 0 && size > 0) *error = OpenResult::DiskFull;
  // Bytes go to the end; a write takes no offset.
  node->data.insert(node->data.end(), data, data + written);
  return written;
}

SimFileSystem::OpenResult SimFileSystem::openForReading(std::string_view path, int* handle) {
  auto k = key(path);
  if (!k || k->find('\\') == std::string::npos) return OpenResult::BadPath;
  const Node* parent = find(parentKey(*k));
  if (!parent || !parent->folder) return OpenResult::NoFolder;
  Node* node = find(*k);
  if (!node) return OpenResult::NotFound;
  if (node->folder) return OpenResult::Denied;
  // Others may read along, but not while anyone writes it: this reader
  // shares no writing.
  if (node->heldByOther || node->heldSharingAll || node->openHandles > 0) return OpenResult::InUse;
  // Readers are not in the test above, so any number may read together, while a reader stops
  // writers and movers through inUse.
  ++node->readers;
  *handle = nextHandle_++;
  handles_[*handle] = Handle{*k, true};
  return OpenResult::Ok;
}

size_t SimFileSystem::read(int handle, uint64_t offset, uint8_t* data, size_t size) const {
  auto it = handles_.find(handle);
  // Only reading handles read; the caller keeps the position and passes it as `offset`.
  if (it == handles_.end() || !it->second.reading) return 0;
  const Node* node = find(it->second.key);
  // An offset at or past the end reads nothing. Otherwise the count is cut at the end: with 10
  // bytes, offset 8 and size 5 read 2.
  if (!node || offset >= node->data.size()) return 0;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(size, node->data.size() - offset));
  std::copy_n(node->data.begin() + static_cast<std::ptrdiff_t>(offset), n, data);
  return n;
}

uint64_t SimFileSystem::sizeOf(int handle) const {
  auto it = handles_.find(handle);
  // Works for reading and writing handles alike; an unknown handle gives 0.
  const Node* node = it == handles_.end() ? nullptr : find(it->second.key);
  return node ? node->data.size() : 0;
}

void SimFileSystem::close(int handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return;
  // A node removed while open only loses its handle here; the count lowered matches how the handle
  // was opened.
  if (Node* node = find(it->second.key)) {
    if (it->second.reading) --node->readers;
    else --node->openHandles;
  }
  handles_.erase(it);
}

bool SimFileSystem::createFolder(std::string_view path) {
  // With nameKey, a link already at the name counts as Exists rather than being followed.
  auto k = nameKey(path);
  // Set to Ok first, so a success leaves Ok behind.
  lastFolderResult_ = OpenResult::Ok;
  if (!k || k->find('\\') == std::string::npos) {
    // A drive's root is there or cannot be made.
    lastFolderResult_ = k && find(*k) ? OpenResult::Exists : OpenResult::BadPath;
    return false;
  }
  const Node* parent = find(parentKey(*k));
  if (!parent || !parent->folder) {
    lastFolderResult_ = OpenResult::NoFolder;
    return false;
  }
  if (find(*k)) {
    lastFolderResult_ = OpenResult::Exists;
    return false;
  }
  nodes_[*k] = Node{Names(*k).back(), true};
  return true;
}

SimFileSystem::OpenResult SimFileSystem::replace(std::string_view from, std::string_view to) {
  // Names move and are replaced; no link at either is followed.
  auto source = nameKey(from), target = nameKey(to);
  // A target that is a drive alone is BadPath.
  if (!source || !target || target->find('\\') == std::string::npos) return OpenResult::BadPath;
  Node* moving = find(*source);
  if (!moving) return OpenResult::NotFound;
  if (moving->folder) return OpenResult::Denied;
  if (moving->inUse()) return OpenResult::InUse;
  const Node* parent = find(parentKey(*target));
  if (!parent || !parent->folder) return OpenResult::NoFolder;
  // Moving a file onto its own name changes nothing.
  if (*source == *target) return OpenResult::Ok;
  if (const Node* old = find(*target)) {
    if (old->folder) return OpenResult::Denied;
    if (old->inUse()) return OpenResult::InUse;
    // Like the machine's own form: an earlier read-only or hidden copy is
    // cleared out of the way and replaced.
  }
  // The node at the target is overwritten below, while the moved file keeps its own marks and
  // takes the target's last name.
  Node moved = std::move(*moving);
  nodes_.erase(*source);
  moved.name = Names(*target).back();
  nodes_[*target] = std::move(moved);
  return OpenResult::Ok;
}

bool SimFileSystem::setTime(int handle, uint32_t stamp) {
  auto it = handles_.find(handle);
  // Only a handle open for writing can stamp its file; opening clears the time, so the stamp must
  // follow the open.
  Node* node = it == handles_.end() || it->second.reading ? nullptr : find(it->second.key);
  if (!node) return false;
  node->time = stamp;
  return true;
}

const std::string& SimFileSystem::keyOf(int handle) const {
  // An unknown handle gives this shared empty text; a known one gives a reference into the
  // handle's entry, which lasts until close erases it.
  static const std::string none;
  auto it = handles_.find(handle);
  return it == handles_.end() ? none : it->second.key;
}

SimFileSystem::OpenResult SimFileSystem::moveOpenFile(int handle, const std::string& folderKey,
                                                      std::string_view name, bool overMarked) {
  auto it = handles_.find(handle);
  if (it == handles_.end() || it->second.reading || name.empty()) return OpenResult::BadPath;
  // `folderKey` is used as given, without resolving, so a link on its way is never followed.
  const Node* folder = find(folderKey);
  if (!folder || !folder->folder) return OpenResult::NoFolder;
  // Only the name is raised to upper case; the target key is built directly, with no lexical or
  // link step.
  const std::string target = folderKey + "\\" + Upper(name);
  const std::string source = it->second.key;
  if (source == target) return OpenResult::Ok;
  if (Node* old = find(target)) {
    // Tested first, so a link at the target gives Link whatever it leads to.
    if (old->link) return OpenResult::Link;
    if (old->folder) return OpenResult::Denied;
    if ((old->readOnly || old->hidden) && !overMarked) return OpenResult::Denied;
    if (old->inUse()) return OpenResult::InUse;
  }
  // The node moves with its open count, so the file stays in use under the new name.
  Node moved = std::move(nodes_.at(source));
  nodes_.erase(source);
  moved.name = Names(name).back();
  nodes_[target] = std::move(moved);
  // The handle follows the file, so later writes, setTime and close reach it at the new key.
  it->second.key = target;
  return OpenResult::Ok;
}

void SimFileSystem::closeAndRemove(int handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return;
  // Copied first, because close erases the handle entry that holds the key.
  const std::string key = it->second.key;
  close(handle);
  nodes_.erase(key);
}

SimFileSystem::OpenResult SimFileSystem::deleteFile(std::string_view path) {
  // With nameKey, a link at the name is itself deleted, not what it leads to.
  auto k = nameKey(path);
  if (!k) return OpenResult::BadPath;
  const Node* node = find(*k);
  if (!node) return OpenResult::NotFound;
  // Read-only refuses the delete but hidden does not.
  if (node->folder || node->readOnly) return OpenResult::Denied;
  if (node->inUse()) return OpenResult::InUse;
  nodes_.erase(*k);
  return OpenResult::Ok;
}

bool SimFileSystem::remove(std::string_view path) {
  auto k = nameKey(path);
  if (!k || !find(*k)) return false;
  // Matching the key plus a separator takes everything below but not a sibling such as C:\AB.
  // Open, read-only and held entries go too; handles to them stay but find nothing.
  std::erase_if(nodes_, [&](const auto& entry) {
    return entry.first == *k || entry.first.rfind(*k + "\\", 0) == 0;
  });
  return true;
}

bool SimFileSystem::makeLink(std::string_view path, std::string_view target) {
  // The target is resolved now and stored as a key; it need not exist.
  auto k = nameKey(path), to = key(target);
  if (!k || !to || k->find('\\') == std::string::npos || find(*k)) return false;
  const Node* parent = find(parentKey(*k));
  if (!parent || !parent->folder) return false;
  const Node* leadsTo = find(*to);
  // The link counts as a folder only when a folder stands at the target now.
  Node link{Names(*k).back(), leadsTo && leadsTo->folder};
  link.link = *to;
  nodes_[*k] = std::move(link);
  return true;
}

bool SimFileSystem::makeHardLink(std::string_view path, std::string_view target) {
  auto k = nameKey(path), to = key(target);
  if (!k || !to || k->find('\\') == std::string::npos || find(*k)) return false;
  const Node* parent = find(parentKey(*k));
  const Node* file = find(*to);
  if (!parent || !parent->folder || !file || file->folder) return false;
  // Stored like a link with the hard-link mark, so key follows it to the one node that holds the
  // bytes, and both names read and write the same data.
  Node name{Names(*k).back(), false};
  name.link = *to;
  name.hardLink = true;
  nodes_[*k] = std::move(name);
  return true;
}

bool SimFileSystem::makeMountPoint(std::string_view path, std::string_view target) {
  auto k = nameKey(path), to = key(target);
  // The existing folder node, reached without following a last link, becomes the link itself and
  // keeps its holders and folder mark, so a hold does not prevent it.
  Node* node = k ? find(*k) : nullptr;
  if (!to || !node || !node->folder || node->link) return false;
  // Windows makes no mount point of a folder that holds anything.
  for (const auto& [other, n] : nodes_)
    if (other.size() > k->size() && other.compare(0, k->size() + 1, *k + "\\") == 0) return false;
  node->link = *to;
  return true;
}

bool SimFileSystem::overwrite(std::string_view path, uint64_t offset,
                              const std::vector<uint8_t>& bytes) {
  auto k = key(path);
  Node* node = k ? find(*k) : nullptr;
  // The bytes must lie within the current data: with 10 bytes, offset 8 and 3 bytes are refused.
  // No sharing or mark is checked, and the file never grows.
  if (!node || node->folder || offset + bytes.size() > node->data.size()) return false;
  std::copy(bytes.begin(), bytes.end(), node->data.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

bool SimFileSystem::sameFile(std::string_view a, std::string_view b) const {
  auto first = key(a), second = key(b);
  // A hard link resolves to its file's key, so the two count as the same; a path to nothing never
  // does.
  return first && second && *first == *second && find(*first);
}

bool SimFileSystem::isLink(std::string_view path) const {
  auto k = nameKey(path);
  const Node* node = k ? find(*k) : nullptr;
  // Hard links set `link` too, so they count.
  return node && node->link;
}

SimFileSystem::OpenResult SimFileSystem::renameFolder(std::string_view from, std::string_view to,
                                                      bool unheld) {
  // With nameKey on both, a link at `from` is Denied rather than followed, and any name at `to`
  // gives Exists.
  auto source = nameKey(from), target = nameKey(to);
  if (!source || !target || target->find('\\') == std::string::npos) return OpenResult::BadPath;
  const Node* moving = find(*source);
  if (!moving) return OpenResult::NotFound;
  if (!moving->folder || moving->link) return OpenResult::Denied;
  if (find(*target)) return OpenResult::Exists;
  const Node* parent = find(parentKey(*target));
  if (!parent || !parent->folder) return OpenResult::NoFolder;
  const auto below = [&](const std::string& k) { return k == *source || k.rfind(*source + "\\", 0) == 0; };
  for (const auto& [k, node] : nodes_)
    if (!unheld && below(k) && (node.holders > 0 || node.inUse())) return OpenResult::InUse;
  std::map<std::string, Node> moved;
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    if (!below(it->first)) {
      ++it;
      continue;
    }
    // The part of the key after the source is kept: with C:\A renamed to C:\B, C:\A\X\F becomes
    // C:\B\X\F.
    moved[*target + it->first.substr(source->size())] = std::move(it->second);
    it = nodes_.erase(it);
  }
  // Only the top folder's own name changes; names below it stay as they were.
  moved[*target].name = Names(*target).back();
  nodes_.merge(moved);
  return OpenResult::Ok;
}

SimFileSystem::Place SimFileSystem::placeOf(std::string_view path, const std::string* folderKey) const {
  // Links before the last name are followed, so with C:\A leading to D:\B, C:\A\F has key D:\B\F,
  // whose parent differs from the folderKey C:\A and gives Link.
  auto k = nameKey(path);
  if (!k) return Place::Missing;
  // Windows compares the final path of what it opened with the folder's.
  if (folderKey && parentKey(*k) != *folderKey) return Place::Link;
  const Node* node = find(*k);
  if (!node) return Place::Missing;
  if (node->link) return Place::Link;
  return node->folder ? Place::Folder : Place::File;
}

std::optional<std::string> SimFileSystem::holdFolder(std::string_view path) {
  // Links are followed, so the key held and returned is where the path leads; holds nest by count.
  auto k = key(path);
  Node* node = k ? find(*k) : nullptr;
  if (!node || !node->folder) return std::nullopt;
  ++node->holders;
  return k;
}

void SimFileSystem::releaseFolder(const std::string& key) {
  // A key with no node is ignored.
  if (Node* node = find(key)) --node->holders;
}
