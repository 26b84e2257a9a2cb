#pragma once
// FeedMath: an operation on two pool fields (or a field and a number) written
// into a third field. It has no field of its own: it observes both argument
// fields, one observer each, and looks the result field up again on every
// write, so a field deleted meanwhile is never touched.

#include <string>

#include "FeedMathParams.h"
#include "fontis/DataHandler.h"
#include "kestra/frame/TypedHandler.h"

class FeedMath : public kestra::frame::TypedHandler<FeedMath, feedmath::FeedMathParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedMath", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};
    FeedMath();
    ~FeedMath() override;

    unsigned int getPluginFlags() override { return 0; }
    void onLoad() override;
    void onFunctionInit() override;
    void onCleanup() override;

protected:
    void onParam(Id id) override;

private:
    // Observes one argument field; the field drops it when the field is deleted.
    class Argument : public DataHandler {
    public:
        explicit Argument(FeedMath& owner) : DataHandler("FeedMath"), m_owner(owner) {}
        void onChange(DataField& field, bool changed) override;
        void onChange(DataField& field, bool changed, int from, int to) override;

    private:
        FeedMath& m_owner;
    };

    void bindAll();
    void bindArgument(Argument& slot, const char* text);
    void bindResult();
    void unbind(Argument& slot);
    // Computes elements from..to (one value: element 0) after a change.
    void changed(DataField& field, int from, int to);
    void computeElement(int i);
    // Every element of the first argument again.
    void recompute();
    DataField* resultField();

    Argument m_arg1{*this};
    Argument m_arg2{*this};
    std::string m_resultName;
    int m_resultSize = 1;
    bool m_arg2IsNumber = false;
    bool m_busy = false;
};
