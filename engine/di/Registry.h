#pragma once
// The service registry: eager singletons created in the order they are added, each from its
// constructor's dependencies resolved by type, and `Construct` method injection for views.
//
//   registry.Bind(std::move(settings));            // authored records, owned
//   registry.Add<UserData>();                      // UserData(ResourcesSettings&, engine::Bus&)
//   registry.Inject(screen, &Screen::Construct);   // Construct(UserData&, ResourceManager&)
//
// A dependency that is not registered yet is a composition error: it throws CompositionError
// naming both types, so a wrong order fails at start-up rather than at first use.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

class CompositionError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Readable name of a type, for messages and the composition listing.
std::string TypeName(const std::type_info& type);

class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  ~Registry();

  // Takes ownership of an already made object (settings records, the bus).
  template <class T>
  T& Bind(std::unique_ptr<T> instance) {
    T& ref = *instance;
    Register(typeid(T), &ref, std::make_unique<Owned<T>>(std::move(instance)));
    return ref;
  }
  template <class T>
    requires(!IsUniquePtr<T>::value)
  T& Bind(T value) {
    return Bind(std::make_unique<T>(std::move(value)));
  }

  // Makes an object owned elsewhere resolvable (it must outlive the registry's users).
  template <class T>
  T& BindExternal(T& instance) {
    Register(typeid(T), &instance, nullptr);
    return instance;
  }

  // Creates a service now, from its constructor's dependencies.
  template <class T>
  T& Add() {
    return Bind(Create<T>());
  }

  // Creates an object from its constructor's dependencies without registering it.
  template <class T>
  std::unique_ptr<T> Create() {
    return CreateWith<T>(std::make_index_sequence<ConstructorArity<T>()>{});
  }

  template <class T>
  T& Resolve(const std::type_info& requester = typeid(void)) const {
    if (T* found = TryResolve<T>()) return *found;
    throw CompositionError(TypeName(typeid(T)) + " is not registered" +
                           (requester == typeid(void) ? "" : " (needed by " + TypeName(requester) + ")"));
  }

  template <class T>
  T* TryResolve() const {
    const auto found = instances_.find(typeid(T));
    return found == instances_.end() ? nullptr : static_cast<T*>(found->second);
  }

  // Calls a `Construct`-style method with every parameter resolved by type.
  template <class Object, class... Args>
  void Inject(Object& object, void (Object::*method)(Args...)) {
    (object.*method)(Resolve<std::remove_cvref_t<Args>>(typeid(Object))...);
  }

  // Names of the registered objects in the order they were added.
  const std::vector<std::string>& Names() const { return names_; }

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class T>
  struct Owned final : Holder {
    explicit Owned(std::unique_ptr<T> value) : value(std::move(value)) {}
    std::unique_ptr<T> value;
  };

  // Stands in for one constructor argument and turns into whatever reference it needs.
  template <class Target>
  struct AnyDependency {
    const Registry* registry;
    template <class U>
      requires(!std::is_same_v<std::remove_cv_t<U>, Target>)
    operator U&() const {
      return registry->Resolve<std::remove_cv_t<U>>(typeid(Target));
    }
  };

  template <class T, std::size_t... I>
  static constexpr bool ConstructibleWith(std::index_sequence<I...>) {
    return std::is_constructible_v<T, decltype((void)I, AnyDependency<T>{})...>;
  }

  // The fewest arguments T can be built from, each a registered dependency.
  template <class T, std::size_t N = 0>
  static constexpr std::size_t ConstructorArity() {
    if constexpr (ConstructibleWith<T>(std::make_index_sequence<N>{})) {
      return N;
    } else {
      static_assert(N < 16, "no constructor whose parameters are all registered references");
      return ConstructorArity<T, N + 1>();
    }
  }

  template <class T, std::size_t... I>
  std::unique_ptr<T> CreateWith(std::index_sequence<I...>) {
    return std::make_unique<T>(((void)I, AnyDependency<T>{this})...);
  }

  void Register(const std::type_info& type, void* instance, std::unique_ptr<Holder> owner);

  std::unordered_map<std::type_index, void*> instances_;
  std::vector<std::unique_ptr<Holder>> owned_;  // destroyed last-made first
  std::vector<std::string> names_;
};

}  // namespace engine
