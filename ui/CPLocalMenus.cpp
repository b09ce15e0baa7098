#include "ui/CPLocalMenus.h"

#include "platform/MacRoman.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

struct LocalMenu {
    short id;
    std::initializer_list<const char*> items; // UTF-8 here, Mac Roman to callers
};

// By id, in ascending order.
constexpr LocalMenu kLocalMenus[] = {
    {13, {"Non définie"}},
    {14,
     {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre", "Octobre",
      "Novembre", "Décembre"}},
    {15, {"Non défini"}},
    {16, {"Non définie"}},
    {17, {"Dépense", "Recette"}},
    {18, {"Prévu", "Engagé", "poinTé"}},
    {19, {"Jour(s)", "Semaines(s)", "Mois", "Trimestre(s)", "Année(s)"}},
    {21, {"Prévu", "Engagé"}},
    {23, {"9", "10", "11", "12", "14", "16", "18"}},
    {25, {"Date engagé", "Date pointé", "Numéro", "Libellé", "Catégorie", "Mode", "Mois", "Montant", "Etat"}},
    {26, {"Non définie"}},
    {28, {"Génération", "Opération", "Sous-opérations"}},
    {29, {"Opération", "Sous-opérations"}},
    {30, {"Immédiat", "Relatif", "Différé"}},
    {31, {"Autres", "Chèque", "Carte de crédit", "Carte magasin", "Virement", "Remise"}},
    {32,
     {"Ventes de biens taux normal",
      "Ventes de biens taux réduit",
      "Ventes prestations taux normal",
      "Ventes prestations taux réduit",
      "Ventes de biens taux normal (DOM)",
      "Ventes de biens taux réduit (DOM)",
      "Ventes prestations taux normal (DOM)",
      "Ventes prestations taux réduit (DOM)",
      "Achats",
      "Achats immobilisés",
      "Achats prestations",
      "Achats prestations immobilisées",
      "Livraisons CE",
      "Acquisitions CE taux normal",
      "Acquisitions CE taux normal immobilisée",
      "Acquisitions CE taux réduit",
      "Acquisitions CE taux réduit immobilisée",
      "Exports hors CE",
      "Imports hors CE",
      "Versements de TVA"}},
    {33,
     {"tout(e)", "égal(e) à", "différent(e) de", "compris(e) entre", "pas compris(e) entre",
      "supérieur(e) ou égal(e) à", "inférieur(e) ou égal(e) à"}},
    {34,
     {"toute", "égale à", "différente de", "comprise entre", "pas comprise entre", "à partir de",
      "jusqu'au"}},
    {35,
     {"tout", "égal à", "différent de", "comprise entre", "pas comprise entre", "commence par", "finit par"}},
    {36,
     {"toute", "égale à", "différente de", "comprise entre", "pas comprise entre", "à partir de",
      "jusqu'au"}},
    {37,
     {"tout", "égal à", "différent de", "comprise entre", "pas comprise entre", "commence par", "finit par"}},
    {38, {"Montant", "Dépense", "Recette"}},
    {39, {"et", "ou"}},
    {40, {"dans le compte", "dans la liste", "ajouter à la liste", "retirer de la liste"}},
    {42, {"Tout", "Personnalisée", "Supprimer…"}},
    {43,
     {"Unie", "Selon dépense/recette", "Selon prévu/engagé/pointé", "Selon la catégorie",
      "Selon l'affectation", "Selon le mode"}},
    {44, {"Mensuelle", "Trimestrielle", "Annuelle"}},
    {49, {"Tout montrer", "Montrer...", "Détail..."}},
    {50, {"Non affecté"}},
    {52, {"Placement simple", "Placement mensuel", "Placement à revenus mensuels", "Emprunt"}},
    {53,
     {"Unie", "Selon dépense/recette", "Selon devis/BL/facture", "Selon le client", "Selon l'affaire",
      "Selon l'affectation"}},
    {54, {"choisi lors de la saisie"}},
    {55, {"Non défini"}},
    {56, {"choisi lors de la saisie"}},
    {57, {"Dépense", "Recette", "Epargne"}},
    {58, {"Non défini"}},
    {59, {"Non définie"}},
    {60, {"Client", "Fournisseur", "Employé", "Autres tiers", "Associé"}},
    {61, {"Devis en cours", "Devis accepté", "Devis refusé", "BL (à livrer)", "BL (livré)", "Facture"}},
    {62, {"Non défini"}},
    {63, {"Non défini"}},
    {64,
     {"En date du", "A réception de facture", "A 30 jours", "A 30 jours fin de mois", "A 30 jours le 10",
      "A 60 jours", "A 60 jours fin de mois", "A 60 jours le 10", "A 90 jours", "A 90 jours fin de mois",
      "A 90 jours le 10", "Solde à la livraison", "Solde à l'installation", "Soldée"}},
    {66, {"Linéaire", "Dégressif"}},
    {67, {"Outlook", "Carnet d'adresses en ligne (SOAP)", "Base 4D (2003 ou plus)"}},
    {68, {"Répertoires"}},
    {69, {"Société", "Nom", "Prénom", "Code postal", "Ville"}},
    {70, {"Non définie"}},
    {71, {"Chèque", "Caisse", "Epargne", "Crédit", "Placement", "Patrimoine", "Opérations non bancaires"}},
    {72, {"Non défini"}},
    {73, {"Non affectée"}},
    {74,
     {"Classement personnel", "Classement par type de compte", "Classement par devise",
      "Classement par titulaire", "Classement par banque"}},
    {75, {"Informations...", "Voir où se trouve le fichier"}},
    {76, {"Ajuster les dates de pointage", "Ajuster les dates prévues"}},
    {77, {"Ajuster les dates de pointage", "Ajuster les dates prévues"}},
    {78, {"Ajouter un filtre", "Modifier un filtre", "Renommer un filtre", "Supprimer un filtre"}},
    {136, {"Nouvelle opération..."}},
    {137, {"Nouvelle sous-opération..."}},
    {141, {"Afficher la note", "Supprimer la note"}},
    {142,
     {"Associer une pièce jointe...", "Afficher la pièce jointe", "Ouvrir la pièce jointe",
      "Supprimer la pièce jointe"}},
    {144,
     {"Nouvelle feuille de filtres...", "Supprimer la feuille de filtres...",
      "Renommer la feuille de filtres..."}},
    {147, {"Nouvelle note...", "Supprimer la note...", "Renommer la note..."}},
    {148,
     {"Charger un relevé PDF...", "Afficher le relevé PDF", "Ouvrir le relevé PDF",
      "Supprimer le relevé PDF"}},
    {149,
     {"Tout montrer", "Montrer...", "", "Devis", "Devis en cours", "Devis acceptés", "Devis refusés", "",
      "Bons de livraison", "", "Factures"}},
    {150, {"Tous clients"}},
    {251, {"9", "10", "11", "12", "14", "16", "18"}},
};

} // namespace

bool gGetLocalMenuDefaultItem(short menuId, short item, unsigned char* text) {
    const auto menu = std::lower_bound(std::begin(kLocalMenus), std::end(kLocalMenus), menuId,
                                       [](const LocalMenu& m, short id) { return m.id < id; });
    if (menu == std::end(kLocalMenus) || menu->id != menuId) return false;
    if (item < 1 || size_t(item) > menu->items.size()) return false;
    std::string macRoman;
    if (!PlatformUTF8ToMacRoman(menu->items.begin()[item - 1], macRoman)) return false;
    const size_t n = std::min<size_t>(macRoman.size(), 255);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, macRoman.data(), n);
    return true;
}
