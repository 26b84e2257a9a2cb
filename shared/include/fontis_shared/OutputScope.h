#pragma once
// Where a plug-in's named result fields live: Global below the pool root,
// Local below the node that holds the plug-in's own field (which must exist
// and sit in a node with a non-empty path).

class DataNode;
class kestraDataHandler;

namespace fontis {

enum OutputScope { LocalScope = 0, GlobalScope = 1 };

// The node to look names up from; null when the scope has none.
DataNode* outputScopeNode(kestraDataHandler& handler, int scope);

}  // namespace fontis
