/*
 * Base for nodes that hold no value of their own: its data, field and handler calls do nothing and
 * report failure or emptiness, leaving subclasses such as FeedStructure to override them. It also
 * keeps the process-wide broadcast state of the latest resolution step, read and set through
 * static accessors. deleteUnreferenced frees a field that nothing references, after first emptying
 * it if it is a node.
 */
#include "fontis/DataNode.h"

#include <cstring>

#include "ClassKinds.h"

using fontis::detail::isKind;

namespace {
// Broadcast state of the latest resolution step (one per process, like the resolver's
// callers: the pool is used from the host's plug-in thread).
DataNode* g_broadcastNode = nullptr;
bool g_broadcastPending = false;
char g_broadcastSuffix[1000] = "";
}  // namespace

DataType* DataNode::classType = nullptr;

// Creates the type record on first use only; getClassType calls it, so the record exists before
// any node sets its type.
void DataNode::init() {
    if (!classType) classType = new DataClassType<DataNode, DataField>("DataNode");
}

DataType* DataNode::getClassType() {
    init();
    return classType;
}

DataNode::DataNode(const char* name) : DataField(name) { setType(getClassType()); }
DataNode::~DataNode() = default;

const char* DataNode::getTypeName() const { return "DataNode"; }
int DataNode::getSize() { return 0; }
DataField* DataNode::clone() { return nullptr; }
void DataNode::setData(std::string*, int) {}
void DataNode::setData(std::vector<char*>*, int, int) {}
// A node has no text: say so instead of leaving the caller's pointer unset.
bool DataNode::getData(char**, int) { return false; }
std::string* DataNode::getData(int) { return nullptr; }
void DataNode::getData(std::vector<char*>*, int, int) {}
DataValueList* DataNode::getDataVector() { return nullptr; }
void DataNode::clearData() {}
bool DataNode::copyData(DataField*, int, int, int) { return false; }

bool DataNode::addField(DataField*, int) { return false; }
void DataNode::getFieldsVector(std::vector<DataField*>* out) {
    if (out) out->clear();
}
DataField* DataNode::getField(const char*, int, int) { return nullptr; }
void DataNode::removeField(const char*, int) {}
void DataNode::removeChildren() {}
void DataNode::deleteChildren() {}
int DataNode::getNumFields() { return 0; }
DataField* DataNode::getFieldByIndex(int) { return nullptr; }
void DataNode::dump() {}
bool DataNode::registerHandler(const char*, DataHandler*, int) { return false; }
bool DataNode::unregisterHandler(DataHandler*) { return false; }
bool DataNode::setFieldSize(const char*, int) { return false; }
bool DataNode::getFieldSize(const char*, int*) { return false; }
bool DataNode::setFieldData(const char*, std::string*) { return false; }
bool DataNode::setFieldData(const char*, const char*) { return false; }
bool DataNode::setFieldData(const char*, const char*, int) { return false; }
bool DataNode::setFieldData(const char*, std::vector<char*>*, int, int) { return false; }
bool DataNode::getFieldData(const char*, std::string*) { return false; }
bool DataNode::getFieldData(const char*, char**) { return false; }
bool DataNode::getFieldData(const char*, std::vector<char*>*, int, int) { return false; }

// A node's range is the node itself: the list comes back holding just this.
void DataNode::getFieldsByRange(const char*, std::vector<DataField*>* out) {
    if (!out) return;
    out->clear();
    out->push_back(this);
}

void DataNode::setData(char*) {}
void DataNode::setData(char*, int) {}

DataNode* DataNode::getBroadcastNode() { return g_broadcastNode; }
bool DataNode::isBroadcastPending() { return g_broadcastPending; }
const char* DataNode::getBroadcastSuffix() { return g_broadcastSuffix; }

void DataNode::clearBroadcast() {
    g_broadcastNode = nullptr;
    g_broadcastPending = false;
    g_broadcastSuffix[0] = '\0';
}

void DataNode::setBroadcastNode(DataNode* node) { g_broadcastNode = node; }

// The suffix is copied only when pending is set; clearing the flag leaves the old suffix in place
// until clearBroadcast. It is cut at 999 bytes.
void DataNode::setBroadcastPending(bool pending, const char* suffix) {
    g_broadcastPending = pending;
    if (!pending) return;
    std::strncpy(g_broadcastSuffix, suffix ? suffix : "", sizeof g_broadcastSuffix - 1);
    g_broadcastSuffix[sizeof g_broadcastSuffix - 1] = '\0';
}

// Returns true only when f was destroyed: null or still-referenced fields are refused, and so is a
// node that still holds children after its own deletion pass.
bool DataNode::deleteUnreferenced(DataField* f) {
    if (!f || f->getRef() > 0) return false;
    if (f->isOfType(getClassType())) {
        // Always empty a node before it goes, or its children would keep a parent
        // pointer into freed memory.
        auto* node = static_cast<DataNode*>(f);
        node->deleteChildren();
        // An array is also asked to drop whatever deleteChildren left, and it is kept if it still
        // reports a size.
        if (isKind(node, "FeedArray")) {
            node->removeChildren();
            if (node->getSize() > 0) return false;
        } else if (node->getNumFields() > 0) {
            return false;
        }
    }
    DataField::destroy(f);
    return true;
}
