// The root of the form classes: components with an owner, a name and a tag.
//
// An owner frees the components it owns when it is freed, last added first; a component freed
// on its own leaves its owner's list first. Every other component of the owner hears of the
// removal through Notification, so that references between siblings (a tool bar's image list,
// a button's drop-down menu) never dangle. Components are made with `new` and handed to their
// owner; one without an owner belongs to whoever made it. On the thread that made it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace toolkit {

class TObject {
 public:
  virtual ~TObject() = default;
};

// An event with the object that raised it, e.g. the tool button or menu item clicked.
using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  // A number for the owner's own use; the form's handlers read it to tell their senders apart.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  // The owned component of that name (direct children only), or null.
  TComponent* FindComponent(const std::string& name) const;

  void InsertComponent(TComponent* component);
  // Takes the component off this owner's list without freeing it; its owner becomes null.
  void RemoveComponent(TComponent* component);

 protected:
  // Told when a sibling (any component of the same owner) or an owned component is inserted
  // or is about to go; overrides clear their references to it and call the base.
  virtual void Notification(TComponent* component, TOperation operation);

 private:
  void Notify(TComponent* component, TOperation operation);

  TComponent* owner_ = nullptr;
  std::string name_;
  int tag_ = 0;
  std::vector<TComponent*> components_;
};

}  // namespace toolkit
