var dovfind = (function () {
  "use strict";
  var matching = dovfindMatching;
  // At most SHOWN results; a directory's files all, DRAWN at once and as many more in each
  // frame after, so that the first of a large directory show at once.
  var SHOWN = 500, NEWEST = 100, DRAWN = 500, drawing = 0;
  var dirs = [], glyphs = "", hrefs = [], dirOfPage = new Map();
  var total = 0, ready = false;
  // Per file: its directory, where its record starts and ends in the directory's text, its
  // day (-1 undated) and its link (-1 none). Each directory also keeps the text a visitor
  // sees of its files, folded, as each file's name and description, each ended by "\n"; a
  // file's part of it starts at fileSearch.
  var fileDir, fileStart, fileEnd, fileSearch, fileDay, fileLink, byDay, dirFirst;
  document.getElementById("count").textContent = "Loading the file list...";

  function unescapeField(text) {
    return text.indexOf("\x1f") < 0 ? text : text.replace(/\x1f([pu])/g, function (m, c) {
      return c === "p" ? "|" : "\x1f";
    });
  }

  function index() {
    fileDir = new Int32Array(total); fileStart = new Int32Array(total);
    fileEnd = new Int32Array(total); fileSearch = new Int32Array(total);
    fileDay = new Int32Array(total); fileLink = new Int32Array(total);
    dirFirst = new Int32Array(dirs.length + 1);
    var f = 0;
    for (var d = 0; d < dirs.length; d++) {
      var dir = dirs[d], text = dir.text, at = 0, day = -1, link = -1;
      var escaped = text.indexOf("\x1f") >= 0, shown = [], searchLength = 0;
      dirFirst[d] = f;
      dirOfPage.set(dir.page, d);
      while (at < text.length && f < total) {
        var size = text.indexOf("|", at), date = text.indexOf("|", size + 1);
        var days = text.indexOf("|", date + 1), name = text.indexOf("|", days + 1);
        var desc = text.indexOf("|", name + 1), links = text.indexOf("|", desc + 1);
        var dayField = text.substring(date + 1, days), linkField = text.substring(desc + 1, links);
        if (dayField === "-") day = -1; else if (dayField !== "") day = parseInt(dayField, 36);
        if (linkField === "-") link = -1;
        else if (linkField.charAt(0) === "+") { link = hrefs.length; hrefs.push(unescapeField(linkField.slice(1))); }
        else if (linkField !== "") link = +linkField;
        var nameText = text.substring(days + 1, name), descText = text.substring(name + 1, desc);
        if (escaped) { nameText = unescapeField(nameText); descText = unescapeField(descText); }
        shown.push(nameText, descText);
        fileDir[f] = d; fileStart[f] = at; fileEnd[f] = links + 1; fileSearch[f] = searchLength;
        fileDay[f] = day; fileLink[f] = link;
        searchLength += nameText.length + descText.length + 2;
        f++;
        at = links + 1;
      }
      // Folding keeps one character for one, so the positions hold.
      dir.search = shown.length ? matching.fold(shown.join("\n") + "\n") : "";
    }
    total = f;
    dirFirst[dirs.length] = f;
    // Newest first, by counting: the days span a few tens of thousands.
    var least = Infinity, most = -Infinity, i;
    for (i = 0; i < total; i++) if (fileDay[i] >= 0) { least = Math.min(least, fileDay[i]); most = Math.max(most, fileDay[i]); }
    var dated = 0;
    if (most >= least) {
      var counts = new Int32Array(most - least + 2);
      for (i = 0; i < total; i++) if (fileDay[i] >= 0) { counts[most - fileDay[i] + 1]++; dated++; }
      for (i = 1; i < counts.length; i++) counts[i] += counts[i - 1];
      byDay = new Int32Array(dated);
      for (i = 0; i < total; i++) if (fileDay[i] >= 0) byDay[counts[most - fileDay[i]]++] = i;
    } else {
      byDay = new Int32Array(0);
    }
  }

  // Where file f's part of its directory's search text ends.
  function searchEnd(f) {
    var d = fileDir[f];
    return f + 1 < dirFirst[d + 1] ? fileSearch[f + 1] : dirs[d].search.length;
  }

  // The files whose name or description holds `word`, in page order.
  function wordHits(word) {
    var found = [];
    for (var d = 0; d < dirs.length; d++) {
      var text = dirs[d].search, f = dirFirst[d], last = dirFirst[d + 1], at = text.indexOf(word);
      while (at >= 0) {
        while (f + 1 < last && fileSearch[f + 1] <= at) f++;
        found.push(f);
        if (f + 1 >= last) break;
        at = text.indexOf(word, fileSearch[f + 1]);
      }
    }
    return found;
  }
  function holdsWord(word) {
    return function (f) {
      return dirs[fileDir[f]].search.substring(fileSearch[f], searchEnd(f)).indexOf(word) >= 0;
    };
  }

  // The files whose name matches `pattern`, in page order.
  function nameHits(pattern) {
    var found = [];
    for (var d = 0; d < dirs.length; d++) {
      var text = dirs[d].search;
      for (var f = dirFirst[d]; f < dirFirst[d + 1]; f++) {
        if (pattern.scan(text, fileSearch[f], text.indexOf("\n", fileSearch[f]))) found.push(f);
      }
    }
    return found;
  }
  function matchesName(pattern) {
    return function (f) {
      var text = dirs[fileDir[f]].search;
      return pattern.scan(text, fileSearch[f], text.indexOf("\n", fileSearch[f]));
    };
  }

  function dayOf(since) {
    var m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(since);
    return m ? Math.floor(Date.UTC(+m[1], +m[2] - 1, +m[3]) / 86400000) : null;
  }

  // The files found, in the order they are shown. The first word finds its files in every
  // directory, the longest first as it finds the fewest; each word after it only keeps those
  // of them that hold it too, so that any number of words costs little more than one.
  function find(query, since) {
    var words = matching.queryWords(query), from = dayOf(since), found = null, i;
    if (words.length === 0 && from === null) return Array.prototype.slice.call(byDay, 0, NEWEST);
    words.sort(function (a, b) {
      return matching.isPattern(a) - matching.isPattern(b) || b.length - a.length;
    });
    for (i = 0; i < words.length && (found === null || found.length > 0); i++) {
      var word = words[i], pattern = matching.isPattern(word) ? matching.namePattern(word) : null;
      if (found === null) found = pattern ? nameHits(pattern) : wordHits(word);
      else found = found.filter(pattern ? matchesName(pattern) : holdsWord(word));
    }
    if (from === null) return found;
    var dated = [], marks = null;
    if (found !== null) {
      marks = new Uint8Array(total);
      for (i = 0; i < found.length; i++) marks[found[i]] = 1;
    }
    for (i = 0; i < byDay.length && fileDay[byDay[i]] >= from; i++) {
      if (marks === null || marks[byDay[i]]) dated.push(byDay[i]);
    }
    return dated;
  }

  var PLAIN = /[A-Za-z0-9\-._~!$&'()*+,;=@\/]/;
  function hrefName(name) {
    var out = "";
    for (var i = 0; i < name.length; i++) {
      var c = name.charAt(i), code = c.charCodeAt(0);
      if (code < 128 && PLAIN.test(c)) { out += c; continue; }
      var byte = code < 128 ? code : 128 + glyphs.indexOf(c);
      out += "%" + (byte < 16 ? "0" : "") + byte.toString(16).toUpperCase();
    }
    return out;
  }

  // A day as MM-DD-YY, the form the data leaves out.
  function usualDate(day) {
    var date = new Date(day * 86400000);
    function two(n) { return (n < 10 ? "0" : "") + n; }
    return two(date.getUTCMonth() + 1) + "-" + two(date.getUTCDate()) + "-" +
      two(date.getUTCFullYear() % 100);
  }

  function cell(row, kind, text) {
    var td = row.insertCell(-1);
    td.className = kind;
    if (text !== undefined) td.textContent = text;
    return td;
  }
  function showFile(table, f) {
    var dir = dirs[fileDir[f]], text = dir.text;
    var fields = text.substring(fileStart[f], fileEnd[f] - 1).split("|").map(unescapeField);
    var row = table.insertRow(-1), name = fields[3];
    var nameCell = cell(row, "name");
    if (fileLink[f] >= 0) {
      var a = document.createElement("a");
      a.setAttribute("href", hrefs[fileLink[f]] + hrefName(name));
      a.textContent = name;
      nameCell.appendChild(a);
    } else {
      nameCell.textContent = name;
    }
    cell(row, "size", fields[0]);
    cell(row, "date", fields[1] === "" && fileDay[f] >= 0 ? usualDate(fileDay[f]) : fields[1]);
    cell(row, "desc", fields[4]);
    var dirCell = cell(row, "dir"), page = document.createElement("a");
    page.setAttribute("href", "DERIR" + dir.page + ".HTM");
    page.textContent = dir.description;
    dirCell.appendChild(page);
    var conference = document.createElement("div");
    conference.className = "conf";
    conference.textContent = dir.conference;
    dirCell.appendChild(conference);
  }

  // Draws the files found, at most `limit` of them, the first DRAWN now and the rest frame by
  // frame; a later drawing ends this one. The table is marked data-drawn once all are in.
  function show(found, limit, started) {
    var table = element("results"), body = document.createElement("tbody");
    var shown = Math.min(found.length, limit), next = 0, generation = ++drawing;
    function draw() {
      if (generation !== drawing) return;
      for (var end = Math.min(shown, next + DRAWN); next < end; next++) showFile(body, found[next]);
      if (next < shown) {
        requestAnimationFrame(draw);
      } else {
        table.setAttribute("data-drawn", "yes");
        api.lastDrawnMs = performance.now() - started;
      }
    }
    table.removeAttribute("data-drawn");
    draw();
    table.replaceChildren(table.firstChild, body);
    element("count").textContent = found.length + " files";
    element("more").textContent =
      found.length > limit ? (found.length - limit) + " more: narrow the search" : "";
  }

  function element(id) {
    return document.getElementById(id);
  }
  // Which parts of the page show: the directory list for the view without a query, a heading
  // over the files, and for a directory where it belongs.
  function view(directories, heading, where) {
    element("directories").hidden = !directories;
    element("heading").hidden = heading === null;
    element("heading").textContent = heading || "";
    element("where").hidden = where === null;
    element("where").replaceChildren.apply(element("where"), where || []);
    element("results").className = where === null ? "" : "one-directory";
  }

  function dirTitle(dir) {
    return dir.description || "DERIR" + dir.page + ".HTM";
  }

  // The directories by conference, each linked to its view; conferences in the order of their
  // first page, each folded until a visitor opens it.
  function listDirectories() {
    var nav = element("directories"), conferences = new Map();
    dirs.forEach(function (dir, d) {
      if (!conferences.has(dir.conference)) conferences.set(dir.conference, []);
      conferences.get(dir.conference).push(d);
    });
    conferences.forEach(function (list, conference) {
      var details = document.createElement("details"), summary = document.createElement("summary");
      var ul = document.createElement("ul");
      summary.append(conference + " ", note(list.length + " directories"));
      list.forEach(function (d) {
        var li = document.createElement("li"), a = document.createElement("a");
        a.setAttribute("href", "dovfind.htm?dir=" + dirs[d].page);
        a.setAttribute("data-view", "");
        a.textContent = dirTitle(dirs[d]);
        li.append(a, " ", note((dirFirst[d + 1] - dirFirst[d]) + " files"));
        ul.appendChild(li);
      });
      details.append(summary, ul);
      nav.appendChild(details);
    });
  }
  function note(text) {
    var span = document.createElement("span");
    span.className = "files";
    span.textContent = text;
    return span;
  }

  // A search; with neither words nor date, the directories and the newest files.
  function search(query, since) {
    var started = performance.now();
    var found = find(query, since);
    var home = matching.queryWords(query).length === 0 && dayOf(since) === null;
    view(home, home ? "Newest files" : null, null);
    show(found, SHOWN, started);
    api.lastQueryMs = performance.now() - started;
    return found.length;
  }

  // Every file of page DERIRn.HTM, in the page's order, under its description and conference.
  function showDirectory(page) {
    var started = performance.now();
    var d = /^\d+$/.test(page) ? dirOfPage.get(Number(page)) : undefined, found = [];
    if (d === undefined) {
      view(false, "There is no directory " + page + " on this board", null);
    } else {
      for (var f = dirFirst[d]; f < dirFirst[d + 1]; f++) found.push(f);
      var dir = dirs[d], conference = document.createElement("span");
      var listing = document.createElement("a");
      conference.className = "conf";
      conference.textContent = dir.conference;
      listing.setAttribute("href", "DERIR" + dir.page + ".HTM");
      listing.textContent = "Listing page";
      view(false, dirTitle(dir), [conference, " ", listing]);
    }
    show(found, Infinity, started);
    api.lastQueryMs = performance.now() - started;
    return found.length;
  }

  // The view the address asks for: ?dir=N, ?q=WORDS&since=YYYY-MM-DD, or neither.
  function fromAddress() {
    var params = new URLSearchParams(location.search);
    var query = params.get("q") || "", since = params.get("since") || "", dir = params.get("dir");
    element("q").value = dir === null ? query : "";
    element("since").value = dir === null && dayOf(since) !== null ? since : "";
    if (dir !== null) showDirectory(dir);
    else search(query, element("since").value);
  }

  // Goes to another view as to another page, so that Back returns from it.
  function go(address) {
    try {
      history.pushState(null, "", address);
    } catch (e) {
      location.href = address;
      return;
    }
    fromAddress();
    window.scrollTo(0, 0);
  }

  function submitted(event) {
    event.preventDefault();
    if (!ready) return;
    go("?q=" + encodeURIComponent(element("q").value) + "&since=" +
       encodeURIComponent(element("since").value));
  }

  // A plain click on a link to a view; one that opens a new tab or window goes its own way.
  function clicked(event) {
    var link = event.target.closest ? event.target.closest("a[data-view]") : null;
    if (!link || !ready || event.button !== 0 || event.ctrlKey || event.metaKey ||
        event.shiftKey || event.altKey) {
      return;
    }
    event.preventDefault();
    go(link.getAttribute("href"));
  }

  var api = {
    cp437: function (text) { glyphs = text; },
    d: function (page, description, conference, text) {
      dirs.push({page: page, description: description, conference: conference, text: text});
    },
    done: function (files) {
      total = files;
      index();
      ready = true;
      api.readyMs = performance.now();
      listDirectories();
      element("search").addEventListener("submit", submitted);
      document.addEventListener("click", clicked);
      window.addEventListener("popstate", fromAddress);
      fromAddress();
      document.documentElement.setAttribute("data-ready", "yes");
    },
    search: search,
    showDirectory: showDirectory,
    files: function () { return total; },
    lastQueryMs: 0,
    lastDrawnMs: 0,
    readyMs: 0
  };
  return api;
})();
