/*
 * Exercises the MFC-style containers, CArray, CStringList and the CMap family, against expected
 * contents, and for maps against a std::map used as a model. Helpers turn an array or list into a
 * std::vector so whole contents can be compared in one expectation. Table-driven tests run each
 * case on a freshly filled container. The tests pin down these rules: bad indexes throw
 * CInvalidArgException and leave the array unchanged, and insertions and removals shift the rest.
 * A container may be passed to its own methods, and list and map walks go on after the element
 * just visited is removed. Arrays and maps move instead of copying.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/carray.h"
#include "platform/base/clist.h"
#include "platform/base/cmap.h"

namespace {

// Copies GetSize() elements from GetData(); for an empty array GetData() is null, and the empty
// range gives an empty vector.
std::vector<int> Contents(const CArray<int, int>& array) {
  return std::vector<int>(array.GetData(), array.GetData() + array.GetSize());
}

// Clearing first lets the same array be refilled for each case.
void Fill(CArray<int, int>& array, std::initializer_list<int> values) {
  array.RemoveAll();
  for (int value : values) array.Add(value);
}

std::vector<std::string> Forward(const CStringList& list) {
  std::vector<std::string> out;
  // GetNext returns the element at pos and moves pos on, and pos becomes null after the tail,
  // which ends the loop.
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.push_back(list.GetNext(pos).GetString());
  return out;
}

std::vector<std::string> Backward(const CStringList& list) {
  std::vector<std::string> out;
  // GetPrev steps toward the head, so comparing both walks checks the links in each direction.
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) out.push_back(list.GetPrev(pos).GetString());
  return out;
}

// ---------------------------------------------------------------------------------------------
// Bad indexes and arguments

struct BadCall {
  const char* name;
  std::function<void(CArray<int, int>&)> call;
};

TEST(CollectionsArray, BadIndexThrowsInvalidArgAndLeavesArrayUnchanged) {
  // Each call gets a fresh array {1, 2, 3}, so a call that changed the array before throwing fails
  // the contents check. The huge-count case uses a count whose sum with the index, 1 + 0x7fffffff,
  // does not fit in an int.
  const std::vector<BadCall> calls = {
      {"GetAt(-1)", [](CArray<int, int>& a) { a.GetAt(-1); }},
      {"GetAt(size)", [](CArray<int, int>& a) { a.GetAt(3); }},
      {"const GetAt(size)", [](CArray<int, int>& a) { std::as_const(a).GetAt(3); }},
      {"SetAt(-1)", [](CArray<int, int>& a) { a.SetAt(-1, 9); }},
      {"SetAt(size)", [](CArray<int, int>& a) { a.SetAt(3, 9); }},
      {"ElementAt(size)", [](CArray<int, int>& a) { a.ElementAt(3) = 9; }},
      {"operator[](-1)", [](CArray<int, int>& a) { a[-1] = 9; }},
      {"operator[](size)", [](CArray<int, int>& a) { a[3] = 9; }},
      {"const operator[](size)", [](CArray<int, int>& a) { (void)std::as_const(a)[3]; }},
      {"RemoveAt(-1)", [](CArray<int, int>& a) { a.RemoveAt(-1); }},
      {"RemoveAt(size)", [](CArray<int, int>& a) { a.RemoveAt(3); }},
      {"RemoveAt past end", [](CArray<int, int>& a) { a.RemoveAt(2, 2); }},
      {"RemoveAt negative count", [](CArray<int, int>& a) { a.RemoveAt(0, -1); }},
      {"RemoveAt huge count", [](CArray<int, int>& a) { a.RemoveAt(1, 0x7fffffff); }},
      {"InsertAt(-1)", [](CArray<int, int>& a) { a.InsertAt(-1, 9); }},
      {"InsertAt zero count", [](CArray<int, int>& a) { a.InsertAt(0, 9, 0); }},
      {"InsertAt(-1, array)",
       [](CArray<int, int>& a) {
         CArray<int, int> other;
         other.Add(9);
         a.InsertAt(-1, &other);
       }},
      {"InsertAt(0, NULL)", [](CArray<int, int>& a) { a.InsertAt(0, static_cast<CArray<int, int>*>(nullptr)); }},
      {"SetAtGrow(-1)", [](CArray<int, int>& a) { a.SetAtGrow(-1, 9); }},
      {"SetSize(-1)", [](CArray<int, int>& a) { a.SetSize(-1); }},
      {"Append itself", [](CArray<int, int>& a) { a.Append(a); }},
  };
  for (const BadCall& bad : calls) {
    SCOPED_TRACE(bad.name);
    CArray<int, int> array;
    Fill(array, {1, 2, 3});
    EXPECT_THROW(bad.call(array), CInvalidArgException);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2, 3}));
  }
}

TEST(CollectionsArray, EmptyArrayRejectsEveryIndex) {
  CStringArray array;
  EXPECT_THROW(array.GetAt(0), CInvalidArgException);
  EXPECT_THROW(array.RemoveAt(0), CInvalidArgException);
  // Removing zero elements at index 0 is accepted even though index 0 does not exist.
  EXPECT_NO_THROW(array.RemoveAt(0, 0));
  // An empty array holds no storage, and GetUpperBound() is the size minus one, here -1.
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_EQ(array.GetUpperBound(), -1);
}

TEST(CollectionsList, EmptyListOrNullPositionThrowsInvalidArg) {
  CStringList list;
  EXPECT_THROW(list.GetHead(), CInvalidArgException);
  EXPECT_THROW(list.GetTail(), CInvalidArgException);
  EXPECT_THROW(list.RemoveHead(), CInvalidArgException);
  EXPECT_THROW(list.RemoveTail(), CInvalidArgException);
  // A null POSITION marks the end of a walk, so GetNext and RemoveAt reject it. FindIndex reports
  // an index that is not there with null instead of throwing.
  POSITION pos = nullptr;
  EXPECT_THROW(list.GetNext(pos), CInvalidArgException);
  EXPECT_THROW(list.RemoveAt(nullptr), CInvalidArgException);
  EXPECT_EQ(list.FindIndex(0), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Arrays: inserting and removing shift the rest

struct ShiftCase {
  const char* name;
  std::function<void(CArray<int, int>&)> change;
  std::vector<int> expected;
};

TEST(CollectionsArray, InsertAndRemoveShiftElements) {
  // Every case starts from {0, 1, 2, 3, 4}. InsertAt(7, 9, 2) first grows the array to seven, with
  // zeros at 5 and 6, and then inserts two 9s, giving nine elements. InsertAt(1, &a) inserts the
  // five elements as they were before the call, giving ten.
  const std::vector<ShiftCase> cases = {
      {"InsertAt middle", [](CArray<int, int>& a) { a.InsertAt(2, 9); }, {0, 1, 9, 2, 3, 4}},
      {"InsertAt head, three times", [](CArray<int, int>& a) { a.InsertAt(0, 7, 3); }, {7, 7, 7, 0, 1, 2, 3, 4}},
      {"InsertAt end", [](CArray<int, int>& a) { a.InsertAt(5, 9); }, {0, 1, 2, 3, 4, 9}},
      {"InsertAt past end grows", [](CArray<int, int>& a) { a.InsertAt(7, 9, 2); }, {0, 1, 2, 3, 4, 0, 0, 9, 9}},
      {"InsertAt array",
       [](CArray<int, int>& a) {
         CArray<int, int> other;
         other.Add(8);
         other.Add(9);
         a.InsertAt(1, &other);
       },
       {0, 8, 9, 1, 2, 3, 4}},
      {"InsertAt array past end grows",
       [](CArray<int, int>& a) {
         CArray<int, int> other;
         other.Add(8);
         a.InsertAt(6, &other);
       },
       {0, 1, 2, 3, 4, 0, 8}},
      {"InsertAt empty array past end does nothing",
       [](CArray<int, int>& a) {
         CArray<int, int> other;
         a.InsertAt(9, &other);
       },
       {0, 1, 2, 3, 4}},
      {"InsertAt itself", [](CArray<int, int>& a) { a.InsertAt(1, &a); }, {0, 0, 1, 2, 3, 4, 1, 2, 3, 4}},
      {"RemoveAt middle", [](CArray<int, int>& a) { a.RemoveAt(1, 2); }, {0, 3, 4}},
      {"RemoveAt last", [](CArray<int, int>& a) { a.RemoveAt(4); }, {0, 1, 2, 3}},
      {"RemoveAt all", [](CArray<int, int>& a) { a.RemoveAt(0, 5); }, {}},
      {"SetAtGrow past end", [](CArray<int, int>& a) { a.SetAtGrow(6, 9); }, {0, 1, 2, 3, 4, 0, 9}},
      {"SetSize shrinks", [](CArray<int, int>& a) { a.SetSize(2); }, {0, 1}},
      {"SetSize grows with zeros", [](CArray<int, int>& a) { a.SetSize(7, 32); }, {0, 1, 2, 3, 4, 0, 0}},
  };
  // In the SetSize(7, 32) case the 32 does not show up in the result; the two new slots are zero.
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    CArray<int, int> array;
    Fill(array, {0, 1, 2, 3, 4});
    c.change(array);
    EXPECT_EQ(Contents(array), c.expected);
  }
}

TEST(CollectionsArray, AddAppendAndCopyReportIndexes) {
  CArray<int, int> array;
  EXPECT_EQ(array.Add(10), 0);
  EXPECT_EQ(array.Add(11), 1);
  CArray<int, int> other;
  Fill(other, {20, 21});
  // Append returns the index where the appended block starts, here 2 after the two Adds.
  EXPECT_EQ(array.Append(other), 2);
  EXPECT_EQ(Contents(array), (std::vector<int>{10, 11, 20, 21}));
  EXPECT_EQ(array.GetUpperBound(), 3);

  array.Copy(other);
  EXPECT_EQ(Contents(array), (std::vector<int>{20, 21}));
  // Copying an array onto itself leaves it unchanged.
  array.Copy(array);
  EXPECT_EQ(Contents(array), (std::vector<int>{20, 21}));
}

// An element of the array itself passed as the new element must survive the storage moving.
TEST(CollectionsArray, ElementOfTheArrayItselfCanBeAddedOrInserted) {
  CStringArray array;
  array.Add("Stütze");
  // FreeExtra trims the capacity to the size, so the next Add, InsertAt or SetAtGrow has to move
  // the storage while its argument still refers into it.
  array.FreeExtra();
  array.Add(array[0]);
  array.FreeExtra();
  array.InsertAt(0, array[1], 3);
  array.FreeExtra();
  array.SetAtGrow(8, array[4]);
  // Add makes 2 elements, inserting three copies makes 5, and SetAtGrow(8) grows to 9, leaving
  // indexes 5 to 7 default-constructed.
  ASSERT_EQ(array.GetSize(), 9);
  for (int i : {0, 1, 2, 3, 4, 8}) EXPECT_EQ(array[i], "Stütze") << i;
  for (int i : {5, 6, 7}) EXPECT_TRUE(array[i].IsEmpty()) << i;
}

// MFC arrays cannot be copied; ours move, so they can be returned and kept in containers.
TEST(CollectionsArray, MovesButDoesNotCopy) {
  static_assert(!std::is_copy_constructible_v<CStringArray>);
  static_assert(std::is_nothrow_move_constructible_v<CStringArray>);
  CStringArray source;
  source.Add("a");
  source.Add("b");
  CStringArray moved(std::move(source));
  EXPECT_EQ(moved.GetSize(), 2);
  EXPECT_EQ(moved[1], "b");
  // The moved-from array is left empty, which the test relies on.
  EXPECT_TRUE(source.IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Lists

TEST(CollectionsList, WalksBothWaysAndRemovesInTheMiddle) {
  CStringList list;
  list.AddTail("b");
  list.AddTail(CString("c"));
  list.AddHead("a");
  list.AddTail("d");
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Backward(list), (std::vector<std::string>{"d", "c", "b", "a"}));

  // Removing the element just returned by GetNext keeps the walk going.
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    // current keeps the node to remove, because GetNext has already moved pos past it by the time
    // the element is compared.
    POSITION current = pos;
    if (list.GetNext(pos) == "b") list.RemoveAt(current);
  }
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(Backward(list), (std::vector<std::string>{"d", "c", "a"}));
  EXPECT_EQ(list.GetCount(), 3);

  // Removing "c" and then the head leaves the single node "d", which is both head and tail.
  list.RemoveAt(list.Find("c"));
  list.RemoveAt(list.GetHeadPosition());
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"d"}));
  EXPECT_EQ(list.GetHead(), "d");
  EXPECT_EQ(list.GetTail(), "d");
  list.RemoveAt(list.GetTailPosition());
  EXPECT_TRUE(list.IsEmpty());
  // Once the list is empty both end positions are null, so a new walk ends at once.
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(CollectionsList, InsertsFindsAndReplacesByPosition) {
  CStringList list;
  // AddTail and InsertAfter return the new node's POSITION, which the following inserts use as
  // anchors.
  POSITION b = list.AddTail("b");
  list.InsertBefore(b, "a");
  POSITION d = list.InsertAfter(b, "d");
  list.InsertBefore(d, "c");
  // A null anchor makes InsertBefore add at the head and InsertAfter add at the tail.
  list.InsertBefore(nullptr, "head");
  list.InsertAfter(nullptr, "tail");
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"head", "a", "b", "c", "d", "tail"}));
  EXPECT_EQ(Backward(list), (std::vector<std::string>{"tail", "d", "c", "b", "a", "head"}));

  // Indexes count from the head, so in head, a, b, … b is at 2; index 6 equals the count and gives
  // null, as does -1.
  EXPECT_EQ(list.FindIndex(2), b);
  EXPECT_EQ(list.FindIndex(6), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
  EXPECT_EQ(list.Find("c"), list.FindIndex(3));
  // Find with a start position searches after that node, so the "b" at b itself is skipped.
  EXPECT_EQ(list.Find("b", b), nullptr);
  EXPECT_EQ(list.Find("missing"), nullptr);

  list.SetAt(b, "B");
  EXPECT_EQ(list.GetAt(b), "B");
  EXPECT_EQ(list.RemoveHead(), "head");
  EXPECT_EQ(list.RemoveTail(), "tail");
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"a", "B", "c", "d"}));
}

TEST(CollectionsList, AddsAnotherListAtHeadOrTailInOrder) {
  CStringList list;
  list.AddTail("m");
  CStringList other;
  other.AddTail("x");
  other.AddTail("y");
  // Adding a whole list copies its elements in their order at either end, so x, y appears both
  // before and after m.
  list.AddHead(&other);
  list.AddTail(&other);
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"x", "y", "m", "x", "y"}));
  EXPECT_EQ(list.GetCount(), 5);

  CStringList self;
  self.AddTail("1");
  self.AddTail("2");
  // Adding a list to itself copies only the elements present before the call: two become four, and
  // AddHead then doubles that to eight.
  self.AddTail(&self);
  self.AddHead(&self);
  EXPECT_EQ(Forward(self), (std::vector<std::string>{"1", "2", "1", "2", "1", "2", "1", "2"}));
  EXPECT_EQ(Backward(self).size(), 8u);
}

TEST(CollectionsList, PointerListsCompareByAddress) {
  CObject first;
  CObject second;
  CObList list;
  list.AddTail(&first);
  POSITION pos = list.AddTail(&second);
  // Find matches the stored pointer, so it returns the node holding the address of second.
  EXPECT_EQ(list.Find(&second), pos);

  CPtrList pointers;
  int value = 0;
  pointers.AddHead(&value);
  EXPECT_EQ(pointers.GetHead(), &value);
}

// ---------------------------------------------------------------------------------------------
// Maps

// Every key hashes alike, so all entries share one bucket chain.
struct Clash {
  // Only id takes part in equality, so two Clash values with the same id are the same key.
  int id;
  bool operator==(const Clash& other) const { return id == other.id; }
};

}  // namespace

// Specializes the map's hash for Clash outside the anonymous namespace, because an explicit
// specialization must be declared in the namespace of the primary template. One constant for every
// key puts all entries in one chain, where only operator== tells them apart.
template <>
UINT HashKey<const Clash&>(const Clash&) {
  return 7;
}

namespace {

TEST(CollectionsMap, IntegerKeysSurviveManyInsertionsAndRemovals) {
  CMap<int, int, int, int> map;
  // A fixed seed makes the sequence, and any failure, repeat on every run.
  std::mt19937 random(42);
  std::map<int, int> model;
  for (int i = 0; i < 20000; ++i) {
    // Keys fall in -1000 to 1999, the range the lookup loop scans. With 3000 keys over 20000
    // steps, repeats, overwrites and removals of absent keys are all common.
    int key = static_cast<int>(random() % 3000) - 1000;
    // About one step in three removes, and RemoveKey must return true only when the model also
    // held the key.
    if (random() % 3 == 0) {
      EXPECT_EQ(map.RemoveKey(key), model.erase(key) == 1) << key;
    } else {
      map[key] = i;
      model[key] = i;
    }
  }
  ASSERT_EQ(map.GetCount(), static_cast<int>(model.size()));

  std::map<int, int> visited;
  // emplace fails on a key seen before, so each key must be visited once, and the visited set must
  // equal the model.
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    int key = 0, value = 0;
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(visited.emplace(key, value).second) << "visited twice: " << key;
  }
  EXPECT_EQ(visited, model);

  for (int key = -1000; key < 2000; ++key) {
    int value = -1;
    // Lookup must also return false for every key the model does not hold.
    EXPECT_EQ(map.Lookup(key, value), model.count(key) == 1) << key;
    if (model.count(key) == 1) {
      EXPECT_EQ(value, model[key]) << key;
    }
  }
}

TEST(CollectionsMap, CollidingKeysSurviveManyInsertionsAndRemovals) {
  // All entries share one chain of up to 500 keys, so each insert, removal and lookup walks that
  // chain.
  CMap<Clash, const Clash&, int, int> map;
  std::mt19937 random(7);
  std::map<int, int> model;
  for (int i = 0; i < 4000; ++i) {
    int id = static_cast<int>(random() % 500);
    if (random() % 3 == 0) {
      EXPECT_EQ(map.RemoveKey(Clash{id}), model.erase(id) == 1) << id;
    } else {
      map.SetAt(Clash{id}, i);
      model[id] = i;
    }
  }
  std::map<int, int> visited;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    Clash key{-1};
    int value = 0;
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(visited.emplace(key.id, value).second) << "visited twice: " << key.id;
  }
  EXPECT_EQ(visited, model);
  for (int id = 0; id < 500; ++id) {
    // PLookup returns the stored pair or null, giving existence and value in one call.
    const auto* pair = map.PLookup(Clash{id});
    ASSERT_EQ(pair != nullptr, model.count(id) == 1) << id;
    if (pair != nullptr) {
      EXPECT_EQ(pair->value, model[id]);
    }
  }
}

TEST(CollectionsMap, RemovingTheKeyJustVisitedKeepsTheWalkGoing) {
  CMap<CString, LPCTSTR, int, int> map;
  // Asking for a small table with 1000 keys keeps the chains long, so the walk removes entries
  // from the middle of chains.
  map.InitHashTable(5);
  for (int i = 0; i < 1000; ++i) {
    CString key;
    key.Format("Profil %d", i);
    map[key] = i;
  }
  std::set<int> kept;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key;
    int value = 0;
    map.GetNextAssoc(pos, key, value);
    // Removes the key GetNextAssoc just returned. The 334 values from 0 to 999 divisible by 3 go,
    // and 666 are kept.
    if (value % 3 == 0) {
      EXPECT_TRUE(map.RemoveKey(key));
    } else {
      kept.insert(value);
    }
  }
  EXPECT_EQ(kept.size(), 666u);
  EXPECT_EQ(map.GetCount(), 666);

  int value = 0;
  // "Profil 3" was removed during the walk, so Lookup fails and a second RemoveKey returns false.
  EXPECT_FALSE(map.Lookup("Profil 3", value));
  EXPECT_FALSE(map.RemoveKey("Profil 3"));
  EXPECT_TRUE(map.Lookup("Profil 4", value));
  EXPECT_EQ(value, 4);
}

TEST(CollectionsMap, EmptyMapAndDefaultValues) {
  CMapWordToPtr map;
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  EXPECT_TRUE(map.IsEmpty());
  // value starts non-null, so the later nullptr check shows that Lookup wrote the stored default.
  void* value = &map;
  EXPECT_FALSE(map.Lookup(5, value));
  EXPECT_FALSE(map.RemoveKey(5));

  EXPECT_EQ(map[5], nullptr);  // operator[] inserts a default value
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_TRUE(map.Lookup(5, value));
  EXPECT_EQ(value, nullptr);

  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  EXPECT_FALSE(map.Lookup(5, value));
  map.SetAt(6, &map);
  EXPECT_TRUE(map.Lookup(6, value));
  EXPECT_EQ(value, &map);

  // A null POSITION is the end of a walk, so GetNextAssoc rejects it.
  POSITION pos = nullptr;
  WORD key = 0;
  EXPECT_THROW(map.GetNextAssoc(pos, key, value), CInvalidArgException);
}

TEST(CollectionsMap, StringToStringUsesCaseSensitiveCStringKeys) {
  CMapStringToString map;
  // Keys that differ only in case are separate entries, so there are three in all.
  map.SetAt("Stahl", "S235");
  map.SetAt(CString("stahl"), CString("S355"));
  map["Träger"] = "HEB 200";
  // operator[] returns a reference to the stored value, so += appends in place.
  map[CString("Träger")] += " gewalzt";
  EXPECT_EQ(map.GetCount(), 3);

  CString value;
  EXPECT_TRUE(map.Lookup("Stahl", value));
  EXPECT_EQ(value, "S235");
  EXPECT_TRUE(map.Lookup(CString("stahl"), value));
  EXPECT_EQ(value, "S355");
  EXPECT_TRUE(map.Lookup("Träger", value));
  EXPECT_EQ(value, "HEB 200 gewalzt");
  // Keys compare case-sensitively, so the upper-case spelling is not found.
  EXPECT_FALSE(map.Lookup("TRÄGER", value));

  std::map<std::string, std::string> visited;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key;
    map.GetNextAssoc(pos, key, value);
    visited[key.GetString()] = value.GetString();
  }
  EXPECT_EQ(visited, (std::map<std::string, std::string>{
                         {"Stahl", "S235"}, {"stahl", "S355"}, {"Träger", "HEB 200 gewalzt"}}));

  EXPECT_TRUE(map.RemoveKey("Stahl"));
  EXPECT_FALSE(map.Lookup("Stahl", value));
  EXPECT_TRUE(map.Lookup("stahl", value));
}

TEST(CollectionsMap, PointerKeysAndMoving) {
  CMapPtrToPtr map;
  std::vector<int> targets(100);
  // Each key maps to the address one past itself, a distinct value per key that is never
  // dereferenced.
  for (int& target : targets) map[&target] = &target + 1;
  CMapPtrToPtr moved(std::move(map));
  // Moving leaves the source empty with no start position.
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  ASSERT_EQ(moved.GetCount(), 100);
  for (int& target : targets) {
    void* value = nullptr;
    ASSERT_TRUE(moved.Lookup(&target, value));
    EXPECT_EQ(value, &target + 1);
  }
  map[&targets[0]] = nullptr;  // a moved-from map is usable again
  EXPECT_EQ(map.GetCount(), 1);
}

}  // namespace
