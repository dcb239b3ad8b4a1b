<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.0" language="fr">
<context>
    <name>Levels</name>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>avertissement</translation>
    </message>
    <message>
        <source>info</source>
        <translation>info</translation>
    </message>
    <message>
        <source>debug</source>
        <translation>débogage</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Missing XML header element</source>
        <translation>Élément d’en-tête XML manquant</translation>
    </message>
    <message>
        <source>Invalid XML header element</source>
        <translation>Élément d’en-tête XML non valide</translation>
    </message>
    <message>
        <source>Element opened on line %1% has no closing bracket</source>
        <translation>L’élément ouvert à la ligne %1% n’a pas de chevron fermant</translation>
    </message>
    <message>
        <source>Missing equal operator</source>
        <translation>Signe égal manquant</translation>
    </message>
    <message>
        <source>Missing beginning quote</source>
        <translation>Guillemet ouvrant manquant</translation>
    </message>
    <message>
        <source>Missing closing quote</source>
        <translation>Guillemet fermant manquant</translation>
    </message>
    <message>
        <source>Attempting to close element &lt;%1%&gt;, while no element is currently open</source>
        <translation>Tentative de fermeture de l’élément &lt;%1%&gt; alors qu’aucun élément n’est ouvert</translation>
    </message>
    <message>
        <source>Attempting to close element &lt;%1%&gt;, which does not match current element &lt;%2%&gt;</source>
        <translation>Tentative de fermeture de l’élément &lt;%1%&gt;, qui ne correspond pas à l’élément courant &lt;%2%&gt;</translation>
    </message>
    <message>
        <source>Element &lt;%1%&gt; is not closed at the end of the document</source>
        <translation>L’élément &lt;%1%&gt; n’est pas fermé à la fin du document</translation>
    </message>
    <message>
        <source>Elements are nested more than %1% levels deep</source>
        <translation>Les éléments sont imbriqués sur plus de %1% niveaux</translation>
    </message>
    <message>
        <source>Cannot convert &apos;%1%&apos; to type &apos;%2%&apos;</source>
        <translation>Impossible de convertir &apos;%1%&apos; en type &apos;%2%&apos;</translation>
    </message>
    <message>
        <source>Unknown XML tag &apos;%1%&apos;, skipping element.</source>
        <translation>Balise XML inconnue &apos;%1%&apos;, élément ignoré.</translation>
    </message>
    <message>
        <source>Closing tag &lt;%1%&gt; does not match the opening tag &lt;%2%&gt;</source>
        <translation>La balise fermante &lt;%1%&gt; ne correspond pas à la balise ouvrante &lt;%2%&gt;</translation>
    </message>
    <message>
        <source>No XML parser registered for element &apos;%1%&apos;</source>
        <translation>Aucun analyseur XML enregistré pour l’élément &apos;%1%&apos;</translation>
    </message>
    <message>
        <source>The &lt;translation&gt; element is not allowed in the &lt;source&gt; element</source>
        <translation>L’élément &lt;translation&gt; n’est pas autorisé dans l’élément &lt;source&gt;</translation>
    </message>
    <message>
        <source>Missing closing &lt;/translation&gt; element before closing &lt;message&gt; element</source>
        <translation>Élément fermant &lt;/translation&gt; manquant avant la fermeture de l’élément &lt;message&gt;</translation>
    </message>
    <message>
        <source>Missing closing &lt;/source&gt; element before closing &lt;message&gt; element</source>
        <translation>Élément fermant &lt;/source&gt; manquant avant la fermeture de l’élément &lt;message&gt;</translation>
    </message>
    <message>
        <source>Missing closing &lt;/translation&gt; element  before closing &lt;source&gt; element</source>
        <translation>Élément fermant &lt;/translation&gt; manquant avant la fermeture de l’élément &lt;source&gt;</translation>
    </message>
    <message>
        <source>Missing closing &lt;/source&gt; element before closing &lt;translation&gt; element</source>
        <translation>Élément fermant &lt;/source&gt; manquant avant la fermeture de l’élément &lt;translation&gt;</translation>
    </message>
    <message>
        <source>Missing opening tag for &lt;source&gt; element</source>
        <translation>Balise ouvrante manquante pour l’élément &lt;source&gt;</translation>
    </message>
    <message>
        <source>Missing opening tag for &lt;translation&gt; element</source>
        <translation>Balise ouvrante manquante pour l’élément &lt;translation&gt;</translation>
    </message>
    <message>
        <source>The given file cannot be located</source>
        <translation>Le fichier indiqué est introuvable</translation>
    </message>
    <message>
        <source>The given template cannot be located</source>
        <translation>Le modèle indiqué est introuvable</translation>
    </message>
    <message>
        <source>Package not found: %1%</source>
        <translation>Paquet introuvable : %1%</translation>
    </message>
    <message>
        <source>Unknown type &apos;%1%&apos;, creating custom type dynamically</source>
        <translation>Type inconnu &apos;%1%&apos; : création dynamique d’un type personnalisé</translation>
    </message>
    <message>
        <source>Unable to open file for writing</source>
        <translation>Impossible d’ouvrir le fichier en écriture</translation>
    </message>
    <message>
        <source>The alignment &apos;%1%&apos; is no power of two</source>
        <translation>L’alignement &apos;%1%&apos; n’est pas une puissance de deux</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: its override of &apos;%2%&apos; gives the member another type</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : sa redéfinition de &apos;%2%&apos; donne un autre type au membre</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: its parent &apos;%2%&apos; is also a parent of another of its parents</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : son parent &apos;%2%&apos; est aussi le parent d’un autre de ses parents</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: the image starts its parent &apos;%2%&apos; off that parent&apos;s alignment</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : l’image place son parent &apos;%2%&apos; hors de l’alignement de ce parent</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: the image puts two of &apos;%2%&apos;, which takes no room, at one place</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : l’image place deux &apos;%2%&apos;, qui ne prend aucune place, au même endroit</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: its member &apos;%2%&apos; takes no room in the image</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : son membre &apos;%2%&apos; ne prend aucune place dans l’image</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: it declares two members named &apos;%2%&apos;</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : il déclare deux membres nommés &apos;%2%&apos;</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: its alignment %2% is no power of two</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : son alignement %2% n’est pas une puissance de deux</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: C++ takes no name &apos;%2%&apos;</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : C++ n’accepte pas le nom &apos;%2%&apos;</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: its item &apos;%2%&apos; has the name of another declaration of its namespace</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : son élément &apos;%2%&apos; porte le nom d’une autre déclaration de son espace de noms</translation>
    </message>
    <message>
        <source>The header cannot declare &apos;%1%&apos;: the namespace of the empty package holds the built-in type &apos;%2%&apos;</source>
        <translation>L’en-tête ne peut pas déclarer &apos;%1%&apos; : l’espace de noms du paquet vide contient le type prédéfini &apos;%2%&apos;</translation>
    </message>
    <message>
        <source>Unexpected nested &lt;template&gt; elements</source>
        <translation>Éléments &lt;template&gt; imbriqués inattendus</translation>
    </message>
    <message>
        <source>&lt;template&gt; element must have a &apos;name&apos; attribute</source>
        <translation>L’élément &lt;template&gt; doit avoir un attribut &apos;name&apos;</translation>
    </message>
    <message>
        <source>Invalid template name: &apos;%1%&apos;. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring template.</source>
        <translation>Nom de modèle non valide : &apos;%1%&apos;. Les caractères autorisés sont [A-Z][a-z][0-9][_]. Modèle ignoré.</translation>
    </message>
    <message>
        <source>&lt;extends&gt; requires a &apos;template&apos; attribute</source>
        <translation>L’élément &lt;extends&gt; exige un attribut &apos;template&apos;</translation>
    </message>
    <message>
        <source>Template not found: &apos;%1%&apos;</source>
        <translation>Modèle introuvable : &apos;%1%&apos;</translation>
    </message>
    <message>
        <source>Extending &apos;%1%&apos; would cause circular reference. Ignoring parent.</source>
        <translation>Étendre &apos;%1%&apos; créerait une référence circulaire. Parent ignoré.</translation>
    </message>
    <message>
        <source>Closing &lt;/attribute&gt; element must occur inside a &lt;template&gt; element</source>
        <translation>L’élément fermant &lt;/attribute&gt; doit se trouver dans un élément &lt;template&gt;</translation>
    </message>
    <message>
        <source>Closing &lt;/override&gt; element must occur inside a &lt;template&gt; element</source>
        <translation>L’élément fermant &lt;/override&gt; doit se trouver dans un élément &lt;template&gt;</translation>
    </message>
    <message>
        <source>Ignoring &lt;/label&gt; element inside invalid &lt;template&gt; element</source>
        <translation>Élément &lt;/label&gt; ignoré dans un élément &lt;template&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/description&gt; element inside invalid &lt;template&gt; element</source>
        <translation>Élément &lt;/description&gt; ignoré dans un élément &lt;template&gt; non valide</translation>
    </message>
    <message>
        <source>Type not found, name: &apos;%1%&apos;. </source>
        <translation>Type introuvable, nom : &apos;%1%&apos;.</translation>
    </message>
    <message>
        <source>Unexpected nested &lt;attribute&gt; elements. Previous attribute named &apos;%1%&apos; will not be taken in consideration.</source>
        <translation>Éléments &lt;attribute&gt; imbriqués inattendus. L’attribut précédent nommé &apos;%1%&apos; ne sera pas pris en compte.</translation>
    </message>
    <message>
        <source>&lt;attribute&gt; elements must have a &apos;name&apos; attribute</source>
        <translation>Les éléments &lt;attribute&gt; doivent avoir un attribut &apos;name&apos;</translation>
    </message>
    <message>
        <source>Invalid attribute name: &apos;%1%&apos;. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring attribute.</source>
        <translation>Nom d’attribut non valide : &apos;%1%&apos;. Les caractères autorisés sont [A-Z][a-z][0-9][_]. Attribut ignoré.</translation>
    </message>
    <message>
        <source>Deprecated use of &apos;reference=&apos;true&apos;&apos; for defining a reference. Consider &apos;type=&apos;%1%*&apos;&apos; instead.</source>
        <translation>Usage obsolète de &apos;reference=&apos;true&apos;&apos; pour définir une référence. Utilisez plutôt &apos;type=&apos;%1%*&apos;&apos;.</translation>
    </message>
    <message>
        <source>Assigning type &apos;%1%&apos; to attribute &apos;%2%&apos; would cause circular reference. Ignoring attribute.</source>
        <translation>Donner le type &apos;%1%&apos; à l’attribut &apos;%2%&apos; créerait une référence circulaire. Attribut ignoré.</translation>
    </message>
    <message>
        <source>The type of the Default value doesn&apos;t match the current property type</source>
        <translation>Le type de la valeur par défaut ne correspond pas au type de la propriété courante</translation>
    </message>
    <message>
        <source>The type of the Max value doesn&apos;t match the current property type</source>
        <translation>Le type de la valeur maximale ne correspond pas au type de la propriété courante</translation>
    </message>
    <message>
        <source>The type of the Min value doesn&apos;t match the current property type</source>
        <translation>Le type de la valeur minimale ne correspond pas au type de la propriété courante</translation>
    </message>
    <message>
        <source>&lt;type&gt; element must have a &apos;name&apos; attribute</source>
        <translation>L’élément &lt;type&gt; doit avoir un attribut &apos;name&apos;</translation>
    </message>
    <message>
        <source>Invalid type name: &apos;%1%&apos;. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring type.</source>
        <translation>Nom de type non valide : &apos;%1%&apos;. Les caractères autorisés sont [A-Z][a-z][0-9][_]. Type ignoré.</translation>
    </message>
    <message>
        <source>&lt;type&gt; element must have a &apos;type&apos; attribute</source>
        <translation>L’élément &lt;type&gt; doit avoir un attribut &apos;type&apos;</translation>
    </message>
    <message>
        <source>Deprecated use of &apos;dim=&quot;%1%&quot;&apos; for defining an array. Consider &apos;type=&quot;%2%[%1%]&quot;&apos; instead.</source>
        <translation>Usage obsolète de &apos;dim=&quot;%1%&quot;&apos; pour définir un tableau. Utilisez plutôt &apos;type=&quot;%2%[%1%]&quot;&apos;.</translation>
    </message>
    <message>
        <source>Ignoring &lt;/label&gt; element inside an invalid &lt;type&gt; element</source>
        <translation>Élément &lt;/label&gt; ignoré dans un élément &lt;type&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/description&gt; element inside &lt;type&gt; element</source>
        <translation>Élément &lt;/description&gt; ignoré dans l’élément &lt;type&gt;</translation>
    </message>
    <message>
        <source>Unexpected nested &lt;enum&gt; element</source>
        <translation>Élément &lt;enum&gt; imbriqué inattendu</translation>
    </message>
    <message>
        <source>&lt;enum&gt; element must have an &apos;name&apos; attribute</source>
        <translation>L’élément &lt;enum&gt; doit avoir un attribut &apos;name&apos;</translation>
    </message>
    <message>
        <source>Invalid enumeration name: &apos;%1%&apos;. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring enumeration.</source>
        <translation>Nom d’énumération non valide : &apos;%1%&apos;. Les caractères autorisés sont [A-Z][a-z][0-9][_]. Énumération ignorée.</translation>
    </message>
    <message>
        <source>&lt;enum&gt; element must have a &apos;type&apos; attribute</source>
        <translation>L’élément &lt;enum&gt; doit avoir un attribut &apos;type&apos;</translation>
    </message>
    <message>
        <source>Ignoring &lt;/item&gt; element inside invalid &lt;enum&gt; element</source>
        <translation>Élément &lt;/item&gt; ignoré dans un élément &lt;enum&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/label&gt; element inside invalid &lt;enum&gt; element</source>
        <translation>Élément &lt;/label&gt; ignoré dans un élément &lt;enum&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/description&gt; element inside invalid &lt;enum&gt; element</source>
        <translation>Élément &lt;/description&gt; ignoré dans un élément &lt;enum&gt; non valide</translation>
    </message>
    <message>
        <source>&lt;view&gt; requires a &apos;name&apos; attribute</source>
        <translation>L’élément &lt;view&gt; exige un attribut &apos;name&apos;</translation>
    </message>
    <message>
        <source>Invalid view name: &apos;%1%&apos;. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring view.</source>
        <translation>Nom de vue non valide : &apos;%1%&apos;. Les caractères autorisés sont [A-Z][a-z][0-9][_]. Vue ignorée.</translation>
    </message>
    <message>
        <source>&lt;view&gt; requires a &apos;template&apos; attribute</source>
        <translation>L’élément &lt;view&gt; exige un attribut &apos;template&apos;</translation>
    </message>
    <message>
        <source>View &apos;%1%&apos; referring to unknown template &apos;%2%&apos;</source>
        <translation>La vue &apos;%1%&apos; fait référence au modèle inconnu &apos;%2%&apos;</translation>
    </message>
    <message>
        <source>&lt;group&gt; element must have a &apos;name&apos; attribute</source>
        <translation>L’élément &lt;group&gt; doit avoir un attribut &apos;name&apos;</translation>
    </message>
    <message>
        <source>Invalid group name: &apos;%1%&apos;. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring group.</source>
        <translation>Nom de groupe non valide : &apos;%1%&apos;. Les caractères autorisés sont [A-Z][a-z][0-9][_]. Groupe ignoré.</translation>
    </message>
    <message>
        <source>&lt;property&gt; element must have a &apos;name&apos; attribute</source>
        <translation>L’élément &lt;property&gt; doit avoir un attribut &apos;name&apos;</translation>
    </message>
    <message>
        <source>Unknown property: &apos;%1%&apos;</source>
        <translation>Propriété inconnue : &apos;%1%&apos;</translation>
    </message>
    <message>
        <source>Ignoring &lt;/label&gt; element inside invalid &lt;view&gt; element</source>
        <translation>Élément &lt;/label&gt; ignoré dans un élément &lt;view&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/description&gt; element inside invalid &lt;view&gt; element</source>
        <translation>Élément &lt;/description&gt; ignoré dans un élément &lt;view&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/label&gt; element inside invalid &lt;group&gt; element</source>
        <translation>Élément &lt;/label&gt; ignoré dans un élément &lt;group&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/description&gt; element inside invalid &lt;group&gt; element</source>
        <translation>Élément &lt;/description&gt; ignoré dans un élément &lt;group&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/label&gt; element inside invalid &lt;property&gt; element</source>
        <translation>Élément &lt;/label&gt; ignoré dans un élément &lt;property&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/description&gt; element inside invalid &lt;property&gt; element</source>
        <translation>Élément &lt;/description&gt; ignoré dans un élément &lt;property&gt; non valide</translation>
    </message>
    <message>
        <source>Unexpected nested &lt;bindingset&gt; elements</source>
        <translation>Éléments &lt;bindingset&gt; imbriqués inattendus</translation>
    </message>
    <message>
        <source>&lt;bindingset&gt; must have a &apos;name&apos; attribute</source>
        <translation>L’élément &lt;bindingset&gt; doit avoir un attribut &apos;name&apos;</translation>
    </message>
    <message>
        <source>Invalid binding set name: &apos;%1%&apos;. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring binding set.</source>
        <translation>Nom de jeu de liaisons non valide : &apos;%1%&apos;. Les caractères autorisés sont [A-Z][a-z][0-9][_]. Jeu de liaisons ignoré.</translation>
    </message>
    <message>
        <source>&lt;bindingset&gt; must have a &apos;template&apos; attribute</source>
        <translation>L’élément &lt;bindingset&gt; doit avoir un attribut &apos;template&apos;</translation>
    </message>
    <message>
        <source>Template &apos;%1%&apos; not found</source>
        <translation>Modèle &apos;%1%&apos; introuvable</translation>
    </message>
    <message>
        <source>&lt;binding&gt; must occur inside a &lt;bindingset&gt; element</source>
        <translation>L’élément &lt;binding&gt; doit se trouver dans un élément &lt;bindingset&gt;</translation>
    </message>
    <message>
        <source>&lt;binding&gt; must have a &apos;property&apos; attribute</source>
        <translation>L’élément &lt;binding&gt; doit avoir un attribut &apos;property&apos;</translation>
    </message>
    <message>
        <source>Property not found: &apos;%1%&apos;</source>
        <translation>Propriété introuvable : &apos;%1%&apos;</translation>
    </message>
    <message>
        <source>&lt;binding&gt; &apos;condition&apos; is empty</source>
        <translation>L’attribut &apos;condition&apos; de &lt;binding&gt; est vide</translation>
    </message>
    <message>
        <source>Invalid regular expression specified as binding condition</source>
        <translation>Expression régulière non valide donnée comme condition de liaison</translation>
    </message>
    <message>
        <source>Ignoring &lt;/label&gt; element inside invalid &lt;binding set&gt; element</source>
        <translation>Élément &lt;/label&gt; ignoré dans un élément &lt;binding set&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/description&gt; element inside invalid &lt;binding set&gt; element</source>
        <translation>Élément &lt;/description&gt; ignoré dans un élément &lt;binding set&gt; non valide</translation>
    </message>
    <message>
        <source>Unexpected nested &lt;lod&gt; elements. Replacing previous &lt;lod&gt; element named &apos;%1%&apos;.</source>
        <translation>Éléments &lt;lod&gt; imbriqués inattendus. L’élément &lt;lod&gt; précédent nommé &apos;%1%&apos; est remplacé.</translation>
    </message>
    <message>
        <source>&lt;lod&gt; element must have an &apos;name&apos; attribute</source>
        <translation>L’élément &lt;lod&gt; doit avoir un attribut &apos;name&apos;</translation>
    </message>
    <message>
        <source>&lt;lod&gt; named &apos;%1%&apos; is already defined. Skipping redefinition</source>
        <translation>L’élément &lt;lod&gt; nommé &apos;%1%&apos; est déjà défini. Redéfinition ignorée</translation>
    </message>
    <message>
        <source>Ignoring &lt;/label&gt; element inside invalid &lt;lod&gt; element</source>
        <translation>Élément &lt;/label&gt; ignoré dans un élément &lt;lod&gt; non valide</translation>
    </message>
    <message>
        <source>Ignoring &lt;/description&gt; element inside invalid &lt;lod&gt; element</source>
        <translation>Élément &lt;/description&gt; ignoré dans un élément &lt;lod&gt; non valide</translation>
    </message>
    <message>
        <source>Unexpected &lt;asset&gt; element inside the &apos;%1%&apos; Asset definition</source>
        <translation>Élément &lt;asset&gt; inattendu dans la définition de la ressource &apos;%1%&apos;</translation>
    </message>
    <message>
        <source>The name &apos;%1%&apos; is not in the correct format</source>
        <translation>Le nom &apos;%1%&apos; n’a pas le format attendu</translation>
    </message>
    <message>
        <source>The asset named &apos;%1%&apos; is already defined</source>
        <translation>La ressource nommée &apos;%1%&apos; est déjà définie</translation>
    </message>
    <message>
        <source>Type attribute is missing in the current asset</source>
        <translation>L’attribut &apos;type&apos; manque dans la ressource courante</translation>
    </message>
    <message>
        <source>Type &apos;%1%&apos; cannot be resolved</source>
        <translation>Le type &apos;%1%&apos; ne peut pas être résolu</translation>
    </message>
    <message>
        <source>Value of type &apos;%1%&apos; is too large</source>
        <translation>La valeur de type &apos;%1%&apos; est trop grande</translation>
    </message>
    <message>
        <source>No value specified</source>
        <translation>Aucune valeur indiquée</translation>
    </message>
    <message>
        <source>Cannot convert &apos;%1%&apos; to type &apos;bool&apos;</source>
        <translation>Impossible de convertir &apos;%1%&apos; en type &apos;bool&apos;</translation>
    </message>
    <message>
        <source>Reference to unknown element &apos;%1%&apos;</source>
        <translation>Référence à un élément inconnu &apos;%1%&apos;</translation>
    </message>
    <message>
        <source>&lt;value&gt; element must have a &apos;type&apos; attribute</source>
        <translation>L’élément &lt;value&gt; doit avoir un attribut &apos;type&apos;</translation>
    </message>
    <message>
        <source>Type not found: &apos;%1%&apos;</source>
        <translation>Type introuvable : &apos;%1%&apos;</translation>
    </message>
    <message>
        <source>Element outside of array boundaries</source>
        <translation>Élément hors des limites du tableau</translation>
    </message>
    <message>
        <source>Error parsing value</source>
        <translation>Erreur d’analyse de la valeur</translation>
    </message>
    <message>
        <source>&lt;attribute&gt; elements must have a &apos;property&apos; attribute</source>
        <translation>Les éléments &lt;attribute&gt; doivent avoir un attribut &apos;property&apos;</translation>
    </message>
    <message>
        <source>Attribute instance named &apos;%1%&apos; not found in the current instance</source>
        <translation>Instance d’attribut nommée &apos;%1%&apos; introuvable dans l’instance courante</translation>
    </message>
    <message>
        <source>The attribute property corresponding to attribute instance &apos;%1%&apos; cannot be retrieved</source>
        <translation>La propriété d’attribut correspondant à l’instance d’attribut &apos;%1%&apos; est introuvable</translation>
    </message>
</context>
</TS>
