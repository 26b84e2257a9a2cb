/*
 * Implements the handler that owns the scene's material table. bindTable attaches to a published
 * table or makes and publishes one; onParam writes edited parameters into the selected entry; the
 * buttons load or save the whole table. After a change, storeText puts the table text into `data`,
 * publish rewrites the id, and showEntry copies the selected entry back to the parameters. onLoad
 * rebinds, reads the stored text and, with AutoLoad, lets the file replace it. An entry's alpha
 * percent and ambient top byte follow the last edited colour.
 */
#include "FeedMaterialTable.h"

#include <cstring>
#include <iostream>
#include <string>

#include "TableFile.h"
#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis/LiveObjects.h"
#include "fontis_shared/HandlerSupport.h"
#include "fontis_shared/HexText.h"
#include "fontisbase/ShownText.h"
#include "kestra/frame/ParameterText.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/host_api.h"
#include "kestra/wrappers/container.h"

using feedmaterialtable::FeedMaterialTableParams;
using fontis::MaterialEntry;
using fontis::reverseBytes;

namespace {

// The alpha byte of an editor colour (top byte) as the host's percent.
float alphaPercent(std::uint32_t colour) { return static_cast<float>(colour >> 24) / 255.0f * 100.0f; }

// Example: colour 0x11223344 with alphaFrom 0xAA000000 gives 0xAA223344.
std::uint32_t withAlphaOf(std::uint32_t colour, std::uint32_t alphaFrom) {
    return (colour & 0x00FFFFFFu) | (alphaFrom & 0xFF000000u);
}

}  // namespace

void FeedMaterialTable::onInit() {
    TypedHandler::onInit();
    evRegisterTotalSize32(feedmaterialtable::kBlockSize);
}

// Returns null when no table is bound or the index lies outside 0..kMaterialTableSize-1; callers
// then skip the entry work.
MaterialEntry* FeedMaterialTable::current() {
    const FeedMaterialTableParams* p = params();
    if (m_table == nullptr || p == nullptr || p->index < 0 || p->index >= fontis::kMaterialTableSize) return nullptr;
    return &(*m_table)[static_cast<std::size_t>(p->index)];
}

// A name change, from LocalTable or the scene, drops the old binding and rebinds. The same name
// keeps the table.
void FeedMaterialTable::bindTable() {
    const FeedMaterialTableParams* p = params();
    Fontis* pool = getFontis();
    if (p == nullptr || pool == nullptr) return;
    const std::string name = fontis::materialTableVariable(p->LocalTable != 0, static_cast<int>(getLocalScene()));
    if (m_table != nullptr && name == m_name) return;
    m_table = nullptr;
    m_name = name;
    if (DataField* existing = pool->getField(name.c_str(), 0, 0)) {
        // Another instance made it: only an id this process issued names a table.
        std::string* text = existing->getData(0);
        // Missing text gives id 0. When no live table answers to the id, a new table is made below
        // and publish overwrites the variable.
        const std::uint64_t id = text != nullptr ? fontis::hexToInt(text->c_str()) : 0;
        auto* table = static_cast<fontis::MaterialTable*>(fontis::findLiveObject(fontis::kMaterialTableKind, id));
        if (table == nullptr) {
            std::cout << "FeedMaterialTable: \"" << fontis::consoleText(name, '"')
                      << "\" names no material table; a new one is made" << std::endl;
        } else {
            m_variable = existing;
            m_table = table;
            m_tableId = id;
        }
    }
    if (m_table == nullptr) {
        // Tables live as long as the process: other instances may hold the id.
        m_table = new fontis::MaterialTable();
        // The returned id is what publish writes, as hex, into the variable.
        m_tableId = fontis::fileLiveObject(fontis::kMaterialTableKind, m_table);
        m_variable = findOrCreateValue(pool, name.c_str());
        publish();
    }
    showEntry();
}

void FeedMaterialTable::publish() {
    // Id 0 means no table has been registered, so nothing is written.
    if (m_variable != nullptr && m_tableId != 0) m_variable->setData(fontis::intToHex(m_tableId).c_str());
}

void FeedMaterialTable::showEntry() {
    FeedMaterialTableParams* p = params();
    const MaterialEntry* e = current();
    if (p == nullptr || e == nullptr) return;
    p->enlighted = e->enlighted;
    p->ambient = e->ambient;
    // The colours are shown with ambient's alpha byte, because the entry keeps a single alpha.
    p->diffuse = withAlphaOf(e->diffuse, e->ambient);
    p->specular = withAlphaOf(e->specular, e->ambient);
    p->emission = withAlphaOf(e->emission, e->ambient);
    p->shininess = e->shininess;
    // Refreshes the editor so the new values show.
    _api__gui_container_editor_update(getCurrentContainer());
}

void FeedMaterialTable::storeText() {
    FeedMaterialTableParams* p = params();
    if (p == nullptr || m_table == nullptr || p->data == nullptr) return;
    const std::string text = fontis::materialTableText(*m_table, "\n");
    const auto room = static_cast<std::size_t>(FeedMaterialTableParams::row(Id::data).textRoom());
    if (text.size() > room) {
        std::cout << "FeedMaterialTable: the table text (" << text.size() << " characters) does not fit the " << room
                  << " the scene keeps; it is not stored" << std::endl;
        return;
    }
    // Copies the terminating nul as well.
    std::memcpy(p->data, text.c_str(), text.size() + 1);
    kestra::frame::noteParameterText(p->data);
    _api__gui_container_editor_update(getCurrentContainer());
}

void FeedMaterialTable::onLoad() {
    bindTable();
    // The stored text is read before AutoLoad, so a loaded file overrides it.
    if (m_table != nullptr && params() != nullptr && params()->data != nullptr)
        fontis::readMaterialTable(params()->data, *m_table);
    // The stand-in and other hosts may set stored values after the function
    // started: the file then wins over the stored text, as it does when the
    // function starts with AutoLoad on.
    if (params() != nullptr && params()->AutoLoad != 0) onButton(Id::load);
    publish();
    showEntry();
}

void FeedMaterialTable::onFunctionInit() {
    bindTable();
    if (params() != nullptr && params()->AutoLoad != 0) onButton(Id::load);
    fontis::refreshFirstTime(*this);
}

void FeedMaterialTable::onButton(Id id) {
    const FeedMaterialTableParams* p = params();
    // Binds first, so the file buttons act on the table that the current LocalTable chooses.
    bindTable();
    if (p == nullptr || m_table == nullptr) return;
    // A null filename becomes an empty path, and the load or save call reports the problem.
    const std::string path = p->filename != nullptr ? p->filename : "";
    std::string problem;
    if (id == Id::save) {
        if (!feedmaterialtable::saveTableFile(path, *m_table, &problem))
            std::cout << "FeedMaterialTable: " << problem << std::endl;
        return;
    }
    if (id != Id::load) return;
    // A file that cannot be read changes nothing.
    if (!feedmaterialtable::loadTableFile(path, *m_table, &problem)) {
        std::cout << "FeedMaterialTable: " << problem << std::endl;
        return;
    }
    // Same follow-up as for a parameter edit: store the text, republish, show the entry.
    storeText();
    publish();
    showEntry();
}

// `p` must be non-null, which onParam checks. Host colour words are byte-reversed into editor
// order. A failed colour read keeps the entry's old value.
void FeedMaterialTable::copyFromContainer(MaterialEntry& e) {
    const FeedMaterialTableParams* p = params();
    if (p->container == nullptr || p->container[0] == '\0') return;
    CONTAINER c(p->container);
    kestra_id material = KESTRA_NO_ID;
    if (!c.valid() || _api__container_get_material(c.id(), &material) == 0 || !fontis::hostObjectValid(material))
        return;
    std::uint32_t w = 0;
    _api__get_material_enlighted(material, &e.enlighted);
    if (_api__get_material_ambient(material, &w)) e.ambient = reverseBytes(w);
    if (_api__get_material_diffuse(material, &w)) e.diffuse = reverseBytes(w);
    if (_api__get_material_emission(material, &w)) e.emission = reverseBytes(w);
    if (_api__get_material_specular(material, &w)) e.specular = reverseBytes(w);
    _api__get_material_alpha(material, &e.alpha);
    _api__get_material_shininess(material, &e.shininess);
}

void FeedMaterialTable::onParam(Id id) {
    FeedMaterialTableParams* p = params();
    if (p == nullptr) return;
    // Rebinds before the edit, so the change lands in the table that the new setting names.
    if (id == Id::LocalTable) bindTable();
    MaterialEntry* e = current();
    if (e != nullptr) {
        switch (id) {
            case Id::enlighted:
                e->enlighted = p->enlighted;
                break;
            case Id::ambient:
                e->ambient = p->ambient;
                // Example: top byte 0x80 gives 128 / 255 * 100, about 50.2 %.
                e->alpha = alphaPercent(p->ambient);
                break;
            case Id::diffuse:
            case Id::specular:
            case Id::emission: {
                const std::uint32_t colour = id == Id::diffuse    ? p->diffuse
                                             : id == Id::specular ? p->specular
                                                                  : p->emission;
                (id == Id::diffuse ? e->diffuse : id == Id::specular ? e->specular : e->emission) = colour;
                // The edited colour's alpha becomes the entry's alpha and is copied into ambient's
                // top byte, in both the entry and the parameter, so all colours agree.
                e->alpha = alphaPercent(colour);
                e->ambient = withAlphaOf(e->ambient, colour);
                p->ambient = withAlphaOf(p->ambient, colour);
                break;
            }
            case Id::shininess:
                e->shininess = p->shininess;
                break;
            // Choosing a container copies its material into the selected entry.
            case Id::container:
                copyFromContainer(*e);
                break;
            default:
                break;
        }
    }
    // These steps run for every id, including an index change, so selecting another index shows
    // that entry.
    storeText();
    publish();
    showEntry();
}

KESTRA_HANDLER_PLUGIN(FeedMaterialTable)
