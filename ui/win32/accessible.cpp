/*
 * Answers accessibility requests for a window's client area with a COM object that lays a list of
 * described items over the standard object the system makes for the same window. answerGetObject
 * makes one such object for a request, and from then on the client's references decide how long it
 * lives, possibly longer than the window. A query carries a child id: CHILDID_SELF means the
 * window, largely answered by the standard object, and a number from 1 picks an item. Item
 * callbacks run at the moment of the query, so the answers follow the window's current state. The
 * list itself is shared and constant.
 */
#include "ui/win32/accessible.h"

#include <oleacc.h>

#include <atomic>

namespace velmora::win32 {
namespace {

// Lives on the heap only: the last Release deletes it, so it must never be a local variable or be
// deleted directly.
class ClientAccessible final : public IAccessible {
public:
    ClientAccessible(HWND window, AccessibleItems items)
        : window_(window), items_(std::move(items)) {
        // Where this fails, standard_ stays null and alive() reports false; names, roles and
        // places of the items can still be answered without it.
        CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                  reinterpret_cast<void**>(&standard_));
    }
    ~ClientAccessible() {
        if (standard_ != nullptr)
            standard_->Release();
    }
    ClientAccessible(const ClientAccessible&) = delete;
    ClientAccessible& operator=(const ClientAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        // One pointer serves all three ids, since IAccessible derives from IDispatch and that from
        // IUnknown.
        if (id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            // The caller receives a reference of its own and must release it.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because no member may be read after the deletion. The
        // atomic decrement lets only one thread see zero.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!alive())
            return E_FAIL;
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        *count = static_cast<long>(items_->size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        *object = nullptr;
        const AccessibleItem* item = itemOf(child);
        if (item == nullptr)
            return E_INVALIDARG;
        if (item->window == nullptr)
            return S_FALSE; // a simple element, described by this object
        // A child window brings its own object, so the client goes on from there into the
        // control's own content.
        return AccessibleObjectFromWindow(item->window, OBJID_WINDOW, IID_IDispatch,
                                          reinterpret_cast<void**>(object));
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        *name = nullptr;
        if (isSelf(child))
            return alive() ? standard_->get_accName(child, name) : E_FAIL;
        const AccessibleItem* item = itemOf(child);
        if (item == nullptr)
            return E_INVALIDARG;
        if (item->namedByItsText && item->window != nullptr) {
            // One character more than the length leaves room for the terminator, and the resize
            // drops it again: for "Find" the buffer has 5 characters, 4 are copied and 4 remain. A
            // text that became shorter between the two calls is cut to what was really copied.
            std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item->window)) + 1,
                              L'\0');
            text.resize(static_cast<std::size_t>(
                GetWindowTextW(item->window, text.data(), static_cast<int>(text.size()))));
            *name = SysAllocString(text.c_str());
            return S_OK;
        }
        *name = SysAllocString(item->name.c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        *value = nullptr;
        // S_FALSE says that a known element has no value; an unknown id is an error instead.
        return isSelf(child) || itemOf(child) != nullptr ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override {
        *text = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        role->vt = VT_I4;
        if (isSelf(child)) {
            role->lVal = ROLE_SYSTEM_CLIENT;
            return S_OK;
        }
        const AccessibleItem* item = itemOf(child);
        if (item == nullptr)
            return E_INVALIDARG;
        role->lVal = item->role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        state->vt = VT_I4;
        state->lVal = 0;
        if (isSelf(child))
            return alive() ? standard_->get_accState(child, state) : E_FAIL;
        const AccessibleItem* item = itemOf(child);
        if (item == nullptr)
            return E_INVALIDARG;
        // An empty callback must not be called, as std::function would throw out of a COM method.
        // Without `shown` an item counts as visible, without `checked` as not checked.
        if (item->shown && !item->shown())
            state->lVal |= STATE_SYSTEM_INVISIBLE;
        if (item->checked && item->checked())
            state->lVal |= STATE_SYSTEM_CHECKED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        *help = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        *shortcut = nullptr;
        const AccessibleItem* item = isSelf(child) ? nullptr : itemOf(child);
        // A null item means either the window itself or an unknown id, so the id is tested again
        // to tell "no shortcut" from a bad argument.
        if (item == nullptr || item->keys.empty())
            return isSelf(child) || item != nullptr ? S_FALSE : E_INVALIDARG;
        *shortcut = SysAllocString(item->keys.c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return alive() ? standard_->get_accFocus(focus) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        selection->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        *action = nullptr;
        const AccessibleItem* item = itemOf(child);
        if (item == nullptr || !item->press)
            return S_FALSE;
        *action = SysAllocString(L"Press");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (isSelf(child))
            return alive() ? standard_->accLocation(left, top, width, height, child) : E_FAIL;
        const AccessibleItem* item = itemOf(child);
        if (item == nullptr)
            return E_INVALIDARG;
        // Taken once, so that the corner and the size come from the same rectangle even if the
        // window moves meanwhile.
        const RECT area = item->area();
        *left = area.left;
        *top = area.top;
        *width = area.right - area.left;
        *height = area.bottom - area.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return alive() ? standard_->accNavigate(direction, start, end) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        // The last one made lies on top.
        for (std::size_t k = items_->size(); k-- > 0;) {
            const AccessibleItem& item = (*items_)[k];
            const RECT area = item.area();
            // The right and bottom edges are outside, so of two items that touch, only one claims
            // the shared edge.
            if ((!item.shown || item.shown()) && x >= area.left && x < area.right &&
                y >= area.top && y < area.bottom) {
                child->vt = VT_I4;
                // Back from index to child id: the item at index 2 is child 3, which itemOf turns
                // into index 2 again.
                child->lVal = static_cast<long>(k + 1);
                return S_OK;
            }
        }
        child->vt = VT_I4;
        // A point on no shown item belongs to the window itself.
        child->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const AccessibleItem* item = itemOf(child);
        if (item == nullptr || !item->press)
            return DISP_E_MEMBERNOTFOUND;
        // A press callback may reach into the form behind the window, as the About form's do, so
        // it runs only while the window exists.
        if (!alive())
            return E_FAIL;
        item->press();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Asked before each use of the standard object, because a client may keep this object after
    // the window is destroyed.
    bool alive() const { return standard_ != nullptr && IsWindow(window_); }
    static bool isSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    // Children are numbered from 1; none while the window is gone.
    const AccessibleItem* itemOf(const VARIANT& child) const {
        // The type is tested first, since lVal means something only for VT_I4. With three items
        // the ids 1 to 3 pass, while 0 (the window itself) and 4 give null.
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<long>(items_->size()) ||
            !IsWindow(window_))
            return nullptr;
        return &(*items_)[static_cast<std::size_t>(child.lVal - 1)];
    }

    HWND window_;
    // Shared ownership keeps the names and callbacks in memory for as long as a client holds this
    // object.
    AccessibleItems items_;
    IAccessible* standard_ = nullptr;
    // Starts at one for the creator, which answerGetObject gives up with its Release.
    std::atomic<ULONG> references_{1};
};

} // namespace

LRESULT answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleItems& items) {
    // Object ids are negative 32-bit numbers, so only the low half of a 64-bit lParam is compared,
    // whatever its upper half holds.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return 0;
    auto* object = new ClientAccessible(window, items);
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, object);
    // LresultFromObject holds what the client needs, so the creator's reference goes now; keeping
    // it would leak an object for each request.
    object->Release();
    return answer;
}

} // namespace velmora::win32
