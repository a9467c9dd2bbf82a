// What the search page matches, without the page: words and names folded as a visitor reads
// them, the words of a query, and file names against DOS patterns with * and ?. Node.js runs
// these functions in the tests as they stand.
var dovfindMatching = (function () {
  "use strict";
  // The longest name the data holds: a listing's name field is 12 bytes wide.
  var LONGEST_NAME = 12;
  var folds = new Map([["\u03c2", "\u03c3"]]);

  function foldChar(c) {
    var f = folds.get(c);
    if (f === undefined) {
      var d = c.normalize("NFD");
      f = d.length > 1 && /^[\u0300-\u036f]+$/.test(d.slice(1)) ? d.charAt(0) : c;
      folds.set(c, f);
    }
    return f;
  }
  // Lower case, accents dropped, one character for one: "SK\u00c5NE" reads as "skane". A
  // sigma is one letter wherever it stands (lower case makes a final one of it at a word's end).
  function fold(text) {
    text = text.toLowerCase();
    return /[^\x00-\x7f]/.test(text) ? text.replace(/[^\x00-\x7f]/g, foldChar) : text;
  }

  // The words of a query, folded, each once: a file must hold every one of them.
  function queryWords(query) {
    var seen = new Set();
    return fold(query).split(/\s+/).filter(function (word) {
      if (word === "" || seen.has(word)) return false;
      seen.add(word);
      return true;
    });
  }

  function isPattern(word) {
    return /[*?]/.test(word);
  }

  // The steps of a match besides a character as it is: any one character, any one or none,
  // any run of characters.
  var ANY = "?", ANY_OR_NONE = "??", RUN = "*";

  // One part of a pattern (the name or the extension) as the steps of a match. A "?" in a
  // run of "?" and "*" that ends the part may also match nothing, as DOS has it; where that
  // run holds a "*" it matches as one "*". Repeated "*" are one.
  function partSteps(part, steps) {
    for (var i = 0; i < part.length; i++) {
      var c = part.charAt(i);
      if (c !== "*" && c !== "?") {
        steps.push(c);
        continue;
      }
      var tail = part.slice(i);
      if (/^[?*]+$/.test(tail)) {
        if (tail.indexOf("*") >= 0) {
          steps.push(RUN);
        } else {
          for (var n = 0; n < tail.length; n++) steps.push(ANY_OR_NONE);
        }
        return;
      }
      if (c === "?") steps.push(ANY);
      else if (steps[steps.length - 1] !== RUN) steps.push(RUN);
    }
  }

  // A DOS pattern, folded, as a test of a folded name. With a dot, the part before the last
  // dot and the extension match each on its own: an extension of only "?" and "*" (or none)
  // also lets the name have no extension, or any extension without a dot ("DOOM?.*" finds
  // DOOM.ZIP, DOOM2 and DOOM2.WAD). Without a dot the pattern matches the whole name.
  //
  // The steps run as a set of states, one bit per step that takes a character, so that a
  // name is read once, a character at a time, whatever the pattern: no backtracking.
  function namePattern(word) {
    var steps = [], dot = word.lastIndexOf("."), anyExtension = false;
    if (dot < 0) {
      partSteps(word, steps);
    } else {
      var extension = word.slice(dot + 1);
      partSteps(word.slice(0, dot), steps);
      if (/^[?*]*$/.test(extension)) {
        anyExtension = true;
      } else {
        steps.push(".");
        partSteps(extension, steps);
      }
    }
    var fixed = steps.filter(function (step) { return step !== RUN && step !== ANY_OR_NONE; }).length;
    if (fixed > LONGEST_NAME) return {test: function () { return false; }, scan: null};
    // A run of optional steps longer than a name can hold matches as that many.
    var capped = [], run = 0;
    steps.forEach(function (step) {
      run = step === ANY_OR_NONE ? run + 1 : 0;
      if (run <= LONGEST_NAME - fixed) capped.push(step);
    });
    return automaton(capped, anyExtension);
  }

  // State k: the first k steps that take a character are matched; a run before step k loops
  // on state k. A name's 12 characters leave at most 22 such steps (two runs of optional ones
  // beside the fixed ones), so a set of states fits in 32 bits.
  function automaton(steps, anyExtension) {
    var any = 0, optional = 0, loops = 0, last = 0, literals = [];
    steps.forEach(function (step) {
      if (step === RUN) {
        loops |= 1 << last;
        return;
      }
      if (step === ANY) {
        any |= 1 << last;
      } else if (step === ANY_OR_NONE) {
        any |= 1 << last;
        optional |= 1 << last;
      } else {
        literals.push([step, 1 << last]);
      }
      last++;
    });
    var accept = 1 << last;
    // Per character code: the steps it can take, from any state.
    var takes = new Int32Array(65536).fill(any);
    literals.forEach(function (literal) {
      var code = literal[0].charCodeAt(0);
      takes[code] |= literal[1];
    });
    function close(states) {
      var before;
      do {
        before = states;
        states |= (states & optional) << 1;
      } while (states !== before);
      return states;
    }
    var start = close(1);
    function step(states, code) {
      states = ((states & takes[code]) << 1) | (states & loops);
      return optional ? close(states) : states;
    }
    // Whether text[from, to) matches.
    function matches(text, from, to) {
      var states = start, beforeDot = 0;
      for (var i = from; i < to && (states || anyExtension); i++) {
        var code = text.charCodeAt(i);
        if (anyExtension && code === 46) beforeDot = states;
        states = states ? step(states, code) : 0;
      }
      return (states & accept) !== 0 || (beforeDot & accept) !== 0;
    }
    return {
      test: function (name) { return matches(name, 0, name.length); },
      scan: matches
    };
  }

  return {fold: fold, queryWords: queryWords, isPattern: isPattern, namePattern: namePattern};
})();
