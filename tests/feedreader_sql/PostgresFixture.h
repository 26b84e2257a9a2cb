// The PostgreSQL server the test fixture started (postgres_fixture.sh): its
// settings as the fixture wrote them, and a connection string for it.
#pragma once

#include <fstream>
#include <map>
#include <string>

namespace postgres_fixture {

// KEY=value lines the fixture wrote (PORT, USER, PASSWORD, DATABASE, DIR, and the
// other roles' names and passwords).
inline std::map<std::string, std::string> state() {
    std::map<std::string, std::string> values;
    std::ifstream in(FEEDREADER_POSTGRES_STATE);
    for (std::string line; std::getline(in, line);)
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

// The fixture's database through the PostgreSQL ODBC driver as `user`, the
// password item's value written as given.
inline std::string connectionAs(const std::string& user, const std::string& passwordItem) {
    auto values = state();
    return "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + values["PORT"] + ";Database=" + values["DATABASE"] +
           ";Uid=" + user + ";Pwd=" + passwordItem + ";";
}

// The same as the readers' role (one that may only read), with its password
// unless another is given.
inline std::string connection(const std::string& password = {}) {
    auto values = state();
    return connectionAs(values["USER"], password.empty() ? values["PASSWORD"] : password);
}

}  // namespace postgres_fixture
