#pragma once
// The scene start-up traversal and the host queries of the library.
//
// After a scene has loaded, every instance is bound below the pool root; the
// first handler plug-in that finds its scene waiting (kestraDataHandler::
// getInitFT) walks every container of the scene once and binds each ready
// handler below the node of its nearest enclosing structure plug-in, giving the
// children of an array container their element index.

// The traversal of the host's current local scene. A traversal started while
// one runs returns at once.
void initFontis();
// The traversal of the current local container's subtree only (its own
// handlers bound below the pool root).
void initContainer();
// Says on the console when the handler's field name binds to no field, and
// what is missing on its way (as the traversal says for every handler), or
// when it names no member of the object type it sits in.
class kestraDataHandler;
void reportUnboundField(kestraDataHandler* h);
// Re-creates the "FeedObject", "FeedArray" and "FeedTable" functions of the
// current local scene, carrying their FieldName and TypeStr over.
void resetAllTypedObjects();

// The host's name and address, asked once per process with
// "0 MAIN*ONAIR GET_INFO" (defaults: this machine's name and "0.0.0.0").
void fetchHostInfo();
const char* getHostName();
const char* getHostIP();
