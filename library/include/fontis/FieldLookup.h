#pragma once
// Finding a result field or a published variable, creating it when missing.

class DataField;
class DataNode;

// The field at path below node; when there is none, a DataValue is created
// there (with any missing structures on the way) and kept alive with the
// "DUMMY" handler, as fields created by a typed path are. Null when node is
// null, the path is empty or bracketed/typed/broadcast beyond what exists, or
// a step on the way is not a node.
DataField* findOrCreateValue(DataNode* node, const char* path);
