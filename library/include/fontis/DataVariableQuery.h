#pragma once
// Asked by an expression for names the pool does not resolve.

class DataVariableQuery {
public:
    virtual ~DataVariableQuery() = default;
    // The text for the name, or null for no answer.
    virtual char* queryVariable(const char* name) = 0;
};
